"""The run, --check and --preview ask one guard for each rule, so on the same folder they agree:
a set-up that fails every run is an error of --check at the file and line, with the run's cause,
and the top of the preview's page and its status say so too; one that every run takes is
neither."""

import dataclasses
import os
import subprocess
import typing
import unittest

from harness import (COMMAND, DATA, NO_SUCH_FILE, Scratch, ScratchTestCase, config, on_windows,
                     run_concurrently, run_program, run_without_terminal)
from preview_page import Page

BEFORE_A_SCREEN = "; every run fails before writing a screen"


@dataclasses.dataclass
class Row:
    name: str
    prepare: typing.Callable
    # The run's cause without "sagmax: ", or None when every run takes the set-up.
    cause: typing.Optional[str]
    # Where --check reports it: "sagmax.nfo", "sagmax.cfg:5".
    place: str = ""
    not_on_windows: str = ""


def files(**contents):
    def prepare(scratch):
        for name, data in contents.items():
            if data is None:
                scratch.delete(name)
            else:
                scratch.write(name, data)
    return prepare


def at_the_old_staging_name(make):
    """A set-up with something a run once took for its own at sagmono.asc.sagmax-tmp."""
    def prepare(scratch):
        make(scratch.file("sagmono.asc.sagmax-tmp"))
    return prepare


LONG_NAME = "m" * 250 + ".asc"
HEADER_LENGTH = os.path.getsize(os.path.join(DATA, "sagmax.nfo"))

ROWS = [
    Row("a missing header", files(**{"sagmax.nfo": None}),
        f"cannot open 'sagmax.nfo': {NO_SUCH_FILE}", "sagmax.nfo"),
    Row("a header one byte short",
        lambda scratch: scratch.write("sagmax.nfo", scratch.read("sagmax.nfo")[:-1]),
        f"'sagmax.nfo' is {HEADER_LENGTH - 1} bytes, expected {HEADER_LENGTH}: wrong length",
        "sagmax.nfo"),
    Row("lines 3 and 4 at one device",
        files(**{"sagmax.cfg": config(monoPath="/dev/zero", ansiPath="/dev/zero")}), None,
        not_on_windows="it has no /dev/zero"),
    Row("line 5 without its leading space", files(**{"sagmax.cfg": config(ripCopyTail="sagrip.rip")}),
        "cannot join the RIP screen: destination runs into 'ripscrn.dat'", "sagmax.cfg:5"),
    Row("line 5 naming no screen", files(**{"sagmax.cfg": config(ripCopyTail="   ")}),
        "cannot join the RIP screen: copy command names no destination", "sagmax.cfg:5"),
    Row("an empty MONO path", files(**{"sagmax.cfg": config(monoPath="")}),
        "the MONO screen path on line 3 of sagmax.cfg is empty", "sagmax.cfg:3"),
    Row("the ANSI screen over the entry file", files(**{"sagmax.cfg": config(ansiPath="sagmax.dat")}),
        "the ANSI screen path on line 4 of sagmax.cfg leads to sagmax's own 'sagmax.dat'",
        "sagmax.cfg:4"),
    Row("a folder at the old staging name", at_the_old_staging_name(os.mkdir), None),
    Row("a named pipe at the old staging name",
        at_the_old_staging_name(lambda path: os.mkfifo(path)), None,
        not_on_windows="it has no named pipes in a folder"),
    Row("a screen name of 254 bytes", files(**{"sagmax.cfg": config(monoPath=LONG_NAME)}), None,
        not_on_windows="a path this long passes the limit of a narrow name there"),
]


def run_mode(directory, *arguments):
    return run_program([*COMMAND, *arguments], cwd=directory, stdin=subprocess.DEVNULL,
                       capture_output=True, start_new_session=True, timeout=60)


class OneVerdict(unittest.TestCase):
    def test_the_run_the_check_and_the_preview_agree(self):
        rows = [row for row in ROWS if not (row.not_on_windows and on_windows())]

        def one(row):
            scratch = Scratch()
            try:
                row.prepare(scratch)
                before = scratch.listing()
                checked = run_mode(scratch.path, "--check")
                previewed = run_mode(scratch.path, "--preview", "1")
                unread = scratch.listing() == before
                run = run_without_terminal(scratch.path)
                return run, checked, previewed, unread, scratch.listing(), before
            finally:
                scratch.remove()

        for row, outcome in run_concurrently(one, rows):
            with self.subTest(row.name):
                if isinstance(outcome, Exception):
                    raise outcome
                run, checked, previewed, unread, after, before = outcome
                self.assertTrue(unread, "--check and --preview change nothing")
                report = checked.stdout.decode("latin-1")
                errors = [line for line in report.split("\n") if ": error: " in line]
                page = Page(previewed.stdout)
                if row.cause is None:
                    self.assertEqual((run.status, run.stderr), (0, b""))
                    self.assertEqual(errors, [], report)
                    self.assertEqual(checked.returncode, 0, report)
                    self.assertEqual((previewed.returncode, previewed.stderr), (0, b""))
                    self.assertIsNone(page.run_failure)
                    continue
                cause = f"sagmax: {row.cause}\n".encode("latin-1")
                self.assertEqual((run.status, run.stderr), (1, cause))
                # A failing run creates nothing and changes no screen.
                self.assertEqual(after, before)
                self.assertEqual(errors, [f"{row.place}: error: {row.cause}{BEFORE_A_SCREEN}"],
                                 report)
                self.assertEqual(checked.returncode, 1)
                self.assertEqual((previewed.returncode, previewed.stderr), (1, cause))
                self.assertEqual(page.run_failure, row.cause)

    @unittest.skipIf(on_windows(), "not on Windows: a path this long passes a narrow name's limit")
    def test_a_long_screen_name_is_written_whole(self):
        scratch = Scratch()
        self.addCleanup(scratch.remove)
        files(**{"sagmax.cfg": config(monoPath=LONG_NAME)})(scratch)
        run = run_without_terminal(scratch.path)
        self.assertEqual((run.status, run.stderr), (0, b""))
        self.assertTrue(scratch.read(LONG_NAME).endswith(b"\r\n"))
        self.assertEqual([name for name in os.listdir(scratch.path) if "sagmax-tmp" in name], [])


class ClosedStandardOutput(ScratchTestCase):
    """A write to a closed pipe is an error like any other, in every mode: status 1 and the
    cause on standard error, never death by SIGPIPE."""

    MODES = [
        # The run itself, through its terminal and its error exit.
        (),
        ("--help",),
        ("--version",),
        ("--check",),
        ("--preview", "1"),
        ("--import", "--dry-run", "quote.txt"),
    ]

    def test_every_mode_names_the_failed_write(self):
        self.scratch.write("quote.txt", b"A maxim to import.\n")
        for arguments in self.MODES:
            with self.subTest(" ".join(arguments) or "the run"):
                reader, writer = os.pipe()
                os.close(reader)
                try:
                    done = run_program([*COMMAND, *arguments], cwd=self.scratch.path,
                                       stdin=subprocess.DEVNULL, stdout=writer,
                                       stderr=subprocess.PIPE, start_new_session=True,
                                       timeout=60)
                finally:
                    os.close(writer)
                self.assertEqual(done.returncode, 1, done.stderr)
                lines = done.stderr.decode("latin-1").split("\n")
                self.assertEqual(len(lines), 2, done.stderr)
                self.assertRegex(lines[0], r"^sagmax: .*standard output")


if __name__ == "__main__":
    unittest.main()
