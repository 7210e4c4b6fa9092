"""--help and --version answer at once and touch nothing, --check only reads; every other
argument is ignored."""

import os
import pty
import subprocess
import time
import unittest

from harness import NO_SUCH_FILE, ScratchTestCase, command, on_windows, run_program, skip_on_windows

USAGE_FIRST_LINE = b"Usage: sagmax [--check [--code-page N] | --help | --version]\n"
VERSION = b"sagmax 1.1\n"

# The sample configuration names these screens; their sizes follow from its 17-byte system name
# and the 437-byte RIP header.
SCREEN_SIZES = {"sagmono.asc": 707 + 17, "sagansi.ans": 975 + 17, "sagrip.rip": 437 + 327}


def run(directory, *arguments, stdout=subprocess.PIPE, timeout=30):
    started = time.monotonic()
    done = run_program(command(*arguments), cwd=directory, stdin=subprocess.DEVNULL,
                      stdout=stdout, stderr=subprocess.PIPE, start_new_session=True,
                      timeout=timeout)
    return done, time.monotonic() - started


def run_on_pseudo_terminal(directory, *arguments, timeout=30):
    """Runs sagmax with a pseudo-terminal as its standard streams; gives the status and
    every byte it sent to the terminal."""
    leader, follower = pty.openpty()
    try:
        process = subprocess.Popen(command(*arguments), cwd=directory, stdin=follower,
                                   stdout=follower, stderr=follower, start_new_session=True)
    finally:
        os.close(follower)
    output = b""
    try:
        while True:
            try:
                chunk = os.read(leader, 4096)
            except OSError:
                # EIO: the program has ended and closed its side.
                break
            if not chunk:
                break
            output += chunk
        status = process.wait(timeout=timeout)
    finally:
        os.close(leader)
    return status, output


class EmptyDirectory(ScratchTestCase):
    sample = False

    def test_help_prints_usage_and_creates_nothing(self):
        done, _ = run(self.scratch.path, "--help")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(done.stdout.startswith(USAGE_FIRST_LINE), done.stdout)
        self.assertIn(b"  --version  show the version and exit\n", done.stdout)
        self.assertIn(b"  --check    check sagmax.cfg, sagmax.dat and sagmax.nfo", done.stdout)
        # Each system's help names its own exit statuses and documentation.
        if on_windows():
            self.assertTrue(done.stdout.endswith(
                b"1 error, 130 Ctrl-Break.\nSee README.txt beside sagmax.exe.\n"), done.stdout)
            self.assertNotIn(b"signal", done.stdout)
            self.assertNotIn(b"sagmax(1)", done.stdout)
        else:
            self.assertTrue(done.stdout.endswith(
                b"130 break key,\n128+N ended by signal N. See sagmax(1).\n"), done.stdout)
        self.assertEqual(done.stderr, b"")
        self.assertEqual(self.scratch.listing(), {})

    def test_version_prints_name_and_version_only(self):
        done, _ = run(self.scratch.path, "--version")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout, VERSION)
        self.assertEqual(done.stderr, b"")
        self.assertEqual(self.scratch.listing(), {})

    def test_first_of_them_decides_wherever_it_stands(self):
        done, _ = run(self.scratch.path, "foo", "--version", "--help")
        self.assertEqual((done.returncode, done.stdout), (0, VERSION))
        done, _ = run(self.scratch.path, "foo", "--help", "--version")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(done.stdout.startswith(USAGE_FIRST_LINE), done.stdout)
        done, _ = run(self.scratch.path, "foo", "--check", "--version")
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertTrue(done.stdout.startswith(
            f"sagmax.cfg: error: cannot open 'sagmax.cfg': {NO_SUCH_FILE}".encode()), done.stdout)
        self.assertEqual(self.scratch.listing(), {})

    def test_check_in_an_empty_directory_reports_every_file_and_creates_none(self):
        done, seconds = run(self.scratch.path, "--check")
        self.assertEqual(done.returncode, 1, done.stderr)
        # No error pause: the check is no run.
        self.assertLess(seconds, 4)
        last_line = done.stdout.decode().split("\n")[-2]
        self.assertEqual(last_line, "sagmax --check: 3 errors, 0 warnings")
        self.assertIn(b"sagmax.nfo: error: cannot open 'sagmax.nfo': ", done.stdout)
        self.assertEqual(self.scratch.listing(), {})

    @skip_on_windows("a pseudo-terminal is a Unix device, not a console")
    def test_answers_on_a_terminal_without_any_control_sequence(self):
        # Opening the terminal would hide the cursor and clear the screen; only the text may
        # arrive, its line ends turned into CR LF by the terminal itself.
        status, output = run_on_pseudo_terminal(self.scratch.path, "--version")
        self.assertEqual(status, 0)
        self.assertEqual(output, b"sagmax 1.1\r\n")
        status, output = run_on_pseudo_terminal(self.scratch.path, "--help")
        self.assertEqual(status, 0)
        self.assertTrue(output.startswith(USAGE_FIRST_LINE.replace(b"\n", b"\r\n")),
                        output)
        self.assertNotIn(b"\x1b", output)
        self.assertEqual(self.scratch.listing(), {})

    @unittest.skipUnless(os.path.exists("/dev/full"), "no /dev/full to make writing fail")
    def test_an_answer_that_cannot_be_written_is_an_error(self):
        with open("/dev/full", "wb") as full:
            done, _ = run(self.scratch.path, "--version", stdout=full)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertEqual(done.stderr, b"sagmax: cannot write to standard output\n")

    @skip_on_windows("Wine gives the closed descriptor's number to a file of its own before"
                     " the program starts, so the program is handed a standard output that"
                     " cannot be written, not a missing one")
    def test_version_with_standard_output_closed_answers_and_ends_well(self):
        # A closed standard output is opened on the null device before anything else, so the
        # answer is written, to nowhere, and nothing fails.
        done = run_program(command("--version"), cwd=self.scratch.path, stdin=subprocess.DEVNULL,
                           stdout=None, stderr=subprocess.PIPE, start_new_session=True,
                           timeout=30, preexec_fn=lambda: os.close(1))
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertEqual(self.scratch.listing(), {})

    def test_unknown_argument_runs_as_usual_and_takes_the_error_exit(self):
        done, seconds = run(self.scratch.path, "foo")
        self.assertEqual(done.returncode, 1, done.stderr)
        # The error exit's pause: 91 ticks of 18.2 per second.
        self.assertGreaterEqual(seconds, 4.5)
        self.assertLess(seconds, 15)
        self.assertIn(b"SageMaximsForTomorrow   (v 1.1)       Mar. 21, 1994\r\n", done.stdout)
        self.assertIn(b"Exiting SagMax.\r\n", done.stdout)
        self.assertEqual(done.stderr,
                         f"sagmax: cannot open 'sagmax.cfg': {NO_SUCH_FILE}\n".encode())
        self.assertEqual(self.scratch.listing(), {})


class SampleDirectory(ScratchTestCase):
    def test_other_arguments_are_ignored_and_the_run_is_good(self):
        done, _ = run(self.scratch.path, "foo", "-h", "-V", "--helpme", "-c", "--checkup", "/?",
                      "--")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, b"")
        self.assertIn(b"Creating RIP  screen.\r\n", done.stdout)
        for name, size in SCREEN_SIZES.items():
            self.assertEqual(len(self.scratch.read(name)), size, name)
        self.assertTrue(self.scratch.read("sagrip.rip").startswith(self.scratch.read("sagmax.nfo")))
        self.assertFalse(self.scratch.exists("ripscrn.dat"))

    def test_help_in_a_working_directory_writes_no_screen(self):
        before = self.scratch.listing()
        done, _ = run(self.scratch.path, "--help")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.scratch.listing(), before)


if __name__ == "__main__":
    unittest.main()
