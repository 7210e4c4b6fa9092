"""Faults from outside the operator's files: devices, paths and permissions that refuse the
run, files that vanish between runs, and signals during the error exit's pause."""

import dataclasses
import os
import signal
import subprocess
import time
import typing
import unittest

from harness import (BANNER, BEFORE_THE_PAUSE_IS_OVER, BLANKS_AFTER_COPY, BLANKS_AROUND_COPY, COMMAND, ERROR_NOTICE, NO_SUCH_DIRECTORY, NO_SUCH_FILE,
                     PATIENCE, Scratch, StartedRun, changes, config, crlf, make_directory, on_windows,
                     run_concurrently,
                     run_prepared, run_without_terminal, sample_config, skip_on_windows,
                     system_reason, unprivileged, wait_until_asleep)

SAMPLE = sample_config()
MONO = SAMPLE["monoPath"]
ANSI = SAMPLE["ansiPath"]
RIP = SAMPLE["ripCopyTail"].strip()
LONG_NAME = "a" * 300
# What the console shows when the screens are being put in place.
AT_SCREENS = BANNER + BLANKS_AROUND_COPY + BLANKS_AFTER_COPY


@dataclasses.dataclass
class Case:
    name: str
    # Changes the scratch directory before the run: prepare(scratch).
    prepare: typing.Callable
    # The whole line on standard error, less "sagmax: " and the line end.
    cause: str
    # Every name the run creates or changes; nothing else may change and nothing may go.
    written: tuple = ()
    # What the console printed before the error notice, or None when it cannot be read back.
    printed: typing.Optional[tuple] = BANNER
    # Whether a good run with the sample files comes first, leaving its screens behind.
    after_good_run: bool = False
    # Where standard output goes instead of a pipe.
    stdout_to: typing.Optional[str] = None
    # Needed to run the case at all, or None.
    needs: typing.Optional[str] = None
    # Goes before the program on its command line, as a shell's ulimit would.
    prefix: tuple = ()
    # Why the case cannot apply to the Windows build, or None when it runs there too.
    not_on_windows: typing.Optional[str] = None


def with_config(**fields):
    return lambda scratch: scratch.write("sagmax.cfg", config(**fields))


def make_directory_for_mono(scratch):
    os.mkdir(scratch.file("screens"))
    scratch.write("sagmax.cfg", config(monoPath="screens"))


def chmod(name, mode):
    return lambda scratch: os.chmod(scratch.file(name), mode)


def replace_screens_and_lock_directory(scratch):
    # The screens exist and may be rewritten, but no new file can be made beside them.
    for name in (MONO, ANSI, RIP):
        scratch.write(name, b"an older screen\r\n")
    os.chmod(scratch.path, 0o555)


def run_case(case, prefix=(), owner=None):
    return run_prepared(case.prepare, after_good_run=case.after_good_run,
                        prefix=prefix + case.prefix, owner=owner, stdout_to=case.stdout_to)


def make_pipe(name, **fields):
    def prepare(scratch):
        if scratch.exists(name):
            scratch.delete(name)
        os.mkfifo(scratch.file(name))
        if fields:
            scratch.write("sagmax.cfg", config(**fields))
    return prepare


def make_link(name, target):
    def prepare(scratch):
        scratch.delete(name)
        os.symlink(target, scratch.file(name))
    return prepare


# Runs the program under a file-size limit of 0 blocks, as `ulimit -f 0` in a shell would.
NO_FILE_SIZE = ("sh", "-c", 'ulimit -f 0 && exec "$0" "$@"')
# A limit of one block (512 bytes), which falls inside the MONO screen: the screen's write is
# cut short first, and only the write after it fails.
ONE_BLOCK_FILE_SIZE = ("sh", "-c", 'ulimit -f 1 && exec "$0" "$@"')


class FaultTable(unittest.TestCase):
    def check_cases(self, cases, **how):
        runnable = [case for case in cases
                    if (case.needs is None or os.path.exists(case.needs))
                    and not (on_windows() and case.not_on_windows)]
        for case, outcome in run_concurrently(lambda case: run_case(case, **how), runnable):
            with self.subTest(case.name):
                if isinstance(outcome, Exception):
                    raise outcome
                run, before, after = outcome
                self.assertEqual(run.status, 1)
                self.assertEqual(run.stderr.decode("latin-1"), f"sagmax: {case.cause}\n")
                if case.printed is not None:
                    self.assertEqual(run.stdout, crlf(*case.printed, *ERROR_NOTICE))
                self.assertEqual(changes(before, after), (sorted(case.written), []))
        for case in cases:
            if case not in runnable:
                with self.subTest(case.name):
                    if on_windows() and case.not_on_windows:
                        self.skipTest(f"not on Windows: {case.not_on_windows}")
                    self.skipTest(f"{case.needs} does not exist")


class RefusedPaths(FaultTable):
    CASES = [
        Case("MONO screen on a full device", with_config(monoPath="/dev/full"),
             "cannot write '/dev/full': No space left on device", printed=AT_SCREENS,
             needs="/dev/full",
             not_on_windows="it has no /dev/full"),
        Case("MONO destination is a directory", make_directory_for_mono,
             "cannot open 'screens': " + system_reason("Is a directory", "Access denied.")),
        Case("MONO path through a regular file", with_config(monoPath="sagmax.dat/x.asc"),
             "cannot open 'sagmax.dat/x.asc': " + system_reason("Not a directory",
                                                               "Path not found.")),
        Case("ANSI name of 300 characters", with_config(ansiPath=LONG_NAME),
             f"cannot open '{LONG_NAME}': "
             + system_reason("File name too long", "File name is too long.")),
        Case("RIP destination in a missing directory",
             with_config(ripCopyTail=" missing/sagrip.rip"),
             f"cannot open 'missing/sagrip.rip': {NO_SUCH_DIRECTORY}", after_good_run=True),
        Case("entry file deleted since the last run", lambda scratch: scratch.delete("sagmax.dat"),
             f"cannot open 'sagmax.dat': {NO_SUCH_FILE}", after_good_run=True),
        Case("MONO destination a named pipe no one reads", make_pipe("pipe.asc", monoPath="pipe.asc"),
             "cannot open 'pipe.asc': named pipe with no reader", printed=AT_SCREENS,
             not_on_windows="it has no named pipes in the file system"),
        Case("entry file a link to /dev/zero", make_link("sagmax.dat", "/dev/zero"),
             "'sagmax.dat' is not a regular file", needs="/dev/zero",
             not_on_windows="it has no /dev/zero"),
        Case("entry file a named pipe", make_pipe("sagmax.dat"),
             "'sagmax.dat' is not a regular file", not_on_windows="it has no named pipes in the file system"),
        Case("configuration a named pipe", make_pipe("sagmax.cfg"),
             "'sagmax.cfg' is not a regular file", not_on_windows="it has no named pipes in the file system"),
        Case("configuration a directory", make_directory("sagmax.cfg"),
             "'sagmax.cfg' is not a regular file"),
        Case("header a named pipe", make_pipe("sagmax.nfo"), "'sagmax.nfo' is not a regular file",
             not_on_windows="it has no named pipes in the file system"),
        Case("header a directory", make_directory("sagmax.nfo"),
             "'sagmax.nfo' is not a regular file"),
        Case("header a link to /dev/null", make_link("sagmax.nfo", "/dev/null"),
             "'sagmax.nfo' is not a regular file", needs="/dev/null",
             not_on_windows="it has no /dev/null"),
        Case("file-size limit of 0", lambda scratch: None,
             f"cannot write '{MONO}': File too large", printed=AT_SCREENS, prefix=NO_FILE_SIZE,
             not_on_windows="it has no file-size limit"),
        Case("file-size limit inside the MONO screen", lambda scratch: None,
             f"cannot write '{MONO}': File too large", printed=AT_SCREENS,
             after_good_run=True, prefix=ONE_BLOCK_FILE_SIZE, not_on_windows="it has no file-size limit"),
        # The banner is the first thing written, so the run fails before any file is opened.
        Case("standard output on a full device", lambda scratch: None,
             "cannot write to standard output: No space left on device", printed=None,
             stdout_to="/dev/full", needs="/dev/full", not_on_windows="it has no /dev/full"),
    ]

    def test_each_fault_names_its_cause_and_leaves_the_rest_alone(self):
        self.check_cases(self.CASES)


@skip_on_windows("POSIX permissions, and setpriv to run as a user whom they bind")
class Permissions(FaultTable):
    """Permission faults, run as a user whom permissions bind (never root)."""

    CASES = [
        Case("read-only MONO screen", chmod(MONO, 0o444),
             f"cannot open '{MONO}': Permission denied", after_good_run=True),
        Case("unreadable entry file", chmod("sagmax.dat", 0o000),
             "cannot open 'sagmax.dat': Permission denied"),
        Case("unreadable configuration", chmod("sagmax.cfg", 0o000),
             "cannot open 'sagmax.cfg': Permission denied"),
        Case("header that may be written but not read", chmod("sagmax.nfo", 0o200),
             "cannot open 'sagmax.nfo': Permission denied"),
        Case("directory closed to new files", replace_screens_and_lock_directory,
             f"cannot open '{MONO}': Permission denied", printed=AT_SCREENS),
    ]

    def setUp(self):
        self.prefix, uid, gid = unprivileged()
        self.owner = (uid, gid)

    def test_each_refusal_names_its_cause_and_leaves_the_rest_alone(self):
        self.check_cases(self.CASES, prefix=self.prefix, owner=self.owner)

    def test_a_read_only_header_is_measured_like_any_other(self):
        scratch = Scratch()
        self.addCleanup(scratch.remove)
        scratch.give_to(*self.owner)
        os.chmod(scratch.file("sagmax.nfo"), 0o444)
        header = scratch.read("sagmax.nfo")
        run = run_without_terminal(scratch.path, prefix=self.prefix)
        self.assertEqual((run.status, run.stderr), (0, b""))
        self.assertEqual(scratch.read("sagmax.nfo"), header)
        self.assertEqual(scratch.read(RIP)[: len(header)], header)


@skip_on_windows("it has no signals; Ctrl-Break is a console event")
class SignalsDuringThePause(unittest.TestCase):
    # signal, exit status, what follows the notice on standard output
    CASES = [
        (signal.SIGINT, 130, ("*Break*",)),
        (signal.SIGTERM, 128 + signal.SIGTERM, ()),
        (signal.SIGHUP, 128 + signal.SIGHUP, ()),
    ]

    def test_a_signal_ends_the_pause_at_once(self):
        def signal_case(case):
            signal_number, _, _ = case
            scratch = Scratch()
            try:
                scratch.delete("sagmax.cfg")
                started = StartedRun(scratch.path)
                try:
                    if not started.wait_for_output(b"Exiting SagMax.\r\n"):
                        raise AssertionError("the error notice never came")
                    sent = time.monotonic()
                    started.send(signal_number)
                    run = started.finish()
                    return run, time.monotonic() - sent
                finally:
                    started.kill()
            finally:
                scratch.remove()

        for case, outcome in run_concurrently(signal_case, self.CASES):
            signal_number, status, after_notice = case
            with self.subTest(signal_number.name):
                if isinstance(outcome, Exception):
                    raise outcome
                run, seconds_after_signal = outcome
                self.assertEqual(run.status, status)
                self.assertLess(seconds_after_signal, BEFORE_THE_PAUSE_IS_OVER)
                self.assertEqual(run.stdout, crlf(*BANNER, *ERROR_NOTICE, *after_notice))
                self.assertNotIn(b"Hit any key", run.stdout)
                self.assertEqual(run.stderr,
                                 b"sagmax: cannot open 'sagmax.cfg': No such file or directory\n")


def fill_a_pipe_no_one_empties(scratch):
    """A MONO destination with a reader that never reads, and a pipe already full, so that the
    screen's write must wait; gives the reader's descriptor, to close after the run."""
    os.mkfifo(scratch.file("full.asc"))
    reader = os.open(scratch.file("full.asc"), os.O_RDONLY | os.O_NONBLOCK)
    writer = os.open(scratch.file("full.asc"), os.O_WRONLY | os.O_NONBLOCK)
    try:
        while True:
            os.write(writer, b"x" * 4096)
    except BlockingIOError:
        pass
    os.close(writer)
    scratch.write("sagmax.cfg", config(monoPath="full.asc"))
    return reader


@skip_on_windows("it has no signals, no named pipes in the file system and no /dev/null")
class NoWaitWithoutEnd(unittest.TestCase):
    """Pipes that could keep a run waiting for ever, each with the break key sent once the run
    waits."""

    # name, prepare(scratch) giving a descriptor to close after the run or None, the cause
    CASES = [
        ("MONO destination a full pipe", fill_a_pipe_no_one_empties, b""),
        ("MONO destination a named pipe no one reads", make_pipe("pipe.asc", monoPath="pipe.asc"),
         b"sagmax: cannot open 'pipe.asc': named pipe with no reader\n"),
        ("entry file a named pipe", make_pipe("sagmax.dat"),
         b"sagmax: 'sagmax.dat' is not a regular file\n"),
    ]

    def test_the_break_key_ends_the_run(self):
        def break_case(case):
            _, prepare, _ = case
            scratch = Scratch()
            try:
                reader = prepare(scratch)
                started = StartedRun(scratch.path)
                try:
                    if not wait_until_asleep(started.process.pid):
                        raise AssertionError("the run never waited")
                    sent = time.monotonic()
                    started.send(signal.SIGINT)
                    run = started.finish()
                    return run, time.monotonic() - sent
                finally:
                    started.kill()
                    if reader is not None:
                        os.close(reader)
            finally:
                scratch.remove()

        for (name, _, cause), outcome in run_concurrently(break_case, self.CASES):
            with self.subTest(name):
                if isinstance(outcome, Exception):
                    raise outcome
                run, seconds_after_signal = outcome
                self.assertEqual(run.status, 130)
                self.assertLess(seconds_after_signal, BEFORE_THE_PAUSE_IS_OVER)
                self.assertTrue(run.stdout.endswith(b"*Break*\r\n"), run.stdout)
                self.assertEqual(run.stderr, cause)

    def test_the_break_key_ends_a_run_stuck_on_a_full_standard_output(self):
        # Standard output is a pipe that is full before the run starts and that nobody empties,
        # as a stalled logger's would be: the banner's first line must wait.
        reader, writer = os.pipe()
        self.addCleanup(os.close, reader)
        self.addCleanup(os.close, writer)
        os.set_blocking(writer, False)
        try:
            while True:
                os.write(writer, b"x" * 4096)
        except BlockingIOError:
            pass
        os.set_blocking(writer, True)
        scratch = Scratch()
        self.addCleanup(scratch.remove)
        process = subprocess.Popen(COMMAND, cwd=scratch.path, stdin=subprocess.DEVNULL,
                                   stdout=writer, stderr=subprocess.PIPE,
                                   start_new_session=True)
        self.addCleanup(process.kill)
        self.assertTrue(wait_until_asleep(process.pid), "the run did not wait on its standard output")
        sent = time.monotonic()
        process.send_signal(signal.SIGINT)
        try:
            _, stderr = process.communicate(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            self.fail("the break key did not end a run stuck on its standard output")
        self.assertLess(time.monotonic() - sent, BEFORE_THE_PAUSE_IS_OVER)
        self.assertEqual(process.returncode, 130)
        # The interrupted write is no failure of its own: no cause such as "Interrupted system
        # call" may reach standard error.
        self.assertEqual(stderr, b"")
        self.assertFalse(scratch.exists(MONO))

    def test_a_screen_may_go_to_a_character_device(self):
        scratch = Scratch()
        self.addCleanup(scratch.remove)
        scratch.write("sagmax.cfg", config(monoPath="/dev/null"))
        run = run_without_terminal(scratch.path)
        self.assertEqual((run.status, run.stderr), (0, b""))
        self.assertFalse(scratch.exists(MONO))
        self.assertTrue(scratch.exists(ANSI))


if __name__ == "__main__":
    unittest.main()
