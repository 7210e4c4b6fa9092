"""Runs that take the error exit because of what the operator's files say, and what each
leaves in the directory."""

import dataclasses
import os
import typing
import unittest

from harness import (BANNER, BLANKS_AFTER_COPY, BLANKS_AROUND_COPY, CONFIG_FIELDS, DATA,
                     ERROR_NOTICE, NO_SUCH_DIRECTORY, NO_SUCH_FILE, SAMPLE_FILES, STATUS, Scratch,
                     ScratchTestCase, changes, config, crlf, on_windows, run_concurrently,
                     run_prepared, run_without_terminal, sample_config)

SAMPLE = sample_config()
MONO = SAMPLE["monoPath"]
ANSI = SAMPLE["ansiPath"]
RIP = SAMPLE["ripCopyTail"].strip()
BODY_LENGTH = 327

with open(os.path.join(DATA, "sagmax.nfo"), "rb") as shipped_header:
    HEADER = shipped_header.read()


@dataclasses.dataclass
class Case:
    name: str
    # Files put into the scratch directory before the run; None deletes the sample file.
    files: dict
    # The start of the line on standard error, after "sagmax: ".
    cause: str
    # Every name the run creates or changes; nothing else may change and nothing may go.
    written: tuple = ()
    # What the console printed before the error notice.
    printed: tuple = BANNER
    # Whether a good run with the sample files comes first, leaving its screens behind.
    after_good_run: bool = False
    # Further checks on the directory: check(test, before, after).
    check: typing.Optional[typing.Callable] = None


CASES = [
    Case("no configuration file", {"sagmax.cfg": None},
         f"cannot open 'sagmax.cfg': {NO_SUCH_FILE}"),
    Case("configuration of five lines",
         {"sagmax.cfg": crlf(*(SAMPLE[field] for field in CONFIG_FIELDS[:5]))},
         "cannot read a number from 'sagmax.cfg': input past end"),
    Case("sixth line of 40000", {"sagmax.cfg": config(entryCount="40000")},
         "cannot read a number from 'sagmax.cfg': overflow"),
    Case("MONO destination in a missing directory",
         {"sagmax.cfg": config(monoPath="missing/sagmono.asc")},
         f"cannot open 'missing/sagmono.asc': {NO_SUCH_DIRECTORY}", after_good_run=True),
    Case("header one byte too long", {"sagmax.nfo": HEADER + b"\x1a"},
         f"'sagmax.nfo' is {len(HEADER) + 1} bytes, expected {len(HEADER)}: wrong length"),
    Case("header one byte short", {"sagmax.nfo": HEADER[:-1]},
         f"'sagmax.nfo' is {len(HEADER) - 1} bytes, expected {len(HEADER)}: wrong length",
         after_good_run=True),
    Case("header missing", {"sagmax.nfo": None}, f"cannot open 'sagmax.nfo': {NO_SUCH_FILE}",
         after_good_run=True),
    Case("entry file missing", {"sagmax.dat": None},
         f"cannot open 'sagmax.dat': {NO_SUCH_FILE}"),
    Case("final entry with three lines after its key",
         {"sagmax.cfg": config(entryCount="1"),
          "sagmax.dat": crlf("1:", "Early to bed", "and early to rise", "makes a sysop wise.")},
         "cannot read 'sagmax.dat': input past end"),
    Case("entry file line longer than 32766 bytes",
         {"sagmax.dat": crlf("1:", "x" * 40000, "b", "c", "d")},
         "cannot read 'sagmax.dat': line too long"),
    Case("tail of 96 characters", {"sagmax.cfg": config(ripCopyTail=" " + "r" * 95)},
         "cannot join the RIP screen: copy command longer than 124 characters",
         after_good_run=True),
    Case("tail of spaces only", {"sagmax.cfg": config(ripCopyTail="   ")},
         "cannot join the RIP screen: copy command names no destination",
         after_good_run=True),
    Case("empty fifth line", {"sagmax.cfg": config(ripCopyTail="")},
         "cannot join the RIP screen: copy command names no destination",
         after_good_run=True),
    Case("tail without its leading space", {"sagmax.cfg": config(ripCopyTail="sagrip.rip")},
         "cannot join the RIP screen: destination runs into 'ripscrn.dat'",
         after_good_run=True),
    Case("destination ripscrn.dat", {"sagmax.cfg": config(ripCopyTail=" ripscrn.dat")},
         "cannot join the RIP screen: destination is 'ripscrn.dat'",
         after_good_run=True),
    # Notepad's "Unicode", with its byte-order mark, and UTF-16 as other programs save it,
    # without one.
    Case("configuration saved as UTF-16", {"sagmax.cfg": config().decode("latin-1").encode("utf-16")},
         "'sagmax.cfg' is saved as UTF-16 (Notepad's \"Unicode\"), which sagmax does not read; "
         "save it again with the encoding ANSI or UTF-8", after_good_run=True),
    Case("entry file saved as UTF-16 without a mark",
         {"sagmax.dat": crlf("1:", "a", "b", "c", "d").decode("latin-1").encode("utf-16-be")},
         "'sagmax.dat' is saved as UTF-16 (Notepad's \"Unicode\")", after_good_run=True),
]


def run_case(case):
    def put_files(scratch):
        for name, data in case.files.items():
            if data is None:
                scratch.delete(name)
            else:
                scratch.write(name, data)

    return run_prepared(put_files, after_good_run=case.after_good_run)


class FailingRuns(unittest.TestCase):
    def test_each_failure_names_its_cause_and_leaves_the_rest_alone(self):
        for case, outcome in run_concurrently(run_case, CASES):
            with self.subTest(case.name):
                if isinstance(outcome, Exception):
                    raise outcome
                run, before, after = outcome
                self.assertEqual(run.status, 1)
                cause = run.stderr.decode("latin-1")
                self.assertTrue(cause.startswith("sagmax: " + case.cause), cause)
                self.assertTrue(cause.endswith("\n") and cause.count("\n") == 1,
                                f"one line on standard error: {cause!r}")
                self.assertEqual(run.stdout, crlf(*case.printed, *ERROR_NOTICE))
                self.assertEqual(changes(before, after), (sorted(case.written), []))
                if "sagmax.nfo" not in case.files:
                    self.assertEqual(after["sagmax.nfo"], HEADER)
                if case.check:
                    case.check(self, before, after)


# Each screen line of sagmax.cfg: its field, its line number and how a cause calls it.
SCREEN_LINES = (
    ("monoPath", 3, "MONO screen path"),
    ("ansiPath", 4, "ANSI screen path"),
    ("ripCopyTail", 5, "RIP screen destination"),
)
OWN_FILES = ("sagmax.cfg", "sagmax.dat", "sagmax.nfo")


def spellings(own):
    """Ways to name the file own from sagmax.cfg: (how, the path, prepare(scratch))."""
    def symbolic(scratch):
        os.symlink(own, scratch.file("link.scr"))

    def hard(scratch):
        os.link(scratch.file(own), scratch.file("hard.scr"))

    return (
        ("by name", own, lambda scratch: None),
        ("through ./", "./" + own, lambda scratch: None),
        ("by a symbolic link", "link.scr", symbolic),
        ("by a hard link", "hard.scr", hard),
    )


@dataclasses.dataclass
class GuardCase:
    name: str
    field: str
    path: str
    # Makes links or leftovers in the scratch directory before the run: prepare(scratch).
    prepare: typing.Callable
    cause: str


def guard_cases():
    cases = []
    for field, line, what in SCREEN_LINES:
        where = f"the {what} on line {line} of sagmax.cfg"
        own_files = OWN_FILES + (("ripscrn.dat",) if field != "ripCopyTail" else ())
        for own in own_files:
            cause = f"{where} leads to sagmax's own '{own}'"
            if own == "ripscrn.dat":
                # Between runs there is no body file; one is left only after a failed run.
                for how, path in (("by name", own), ("through ./", "./" + own)):
                    cases.append(GuardCase(f"{field} {own} {how}, none there", field, path,
                                           lambda scratch: None, cause))

                def leave_body(then):
                    def prepare(scratch):
                        scratch.write("ripscrn.dat", b"a body left by a failed run\r\n")
                        then(scratch)
                    return prepare

                for how, path, prepare in spellings(own):
                    cases.append(GuardCase(f"{field} {own} {how}, one left behind", field,
                                           path, leave_body(prepare), cause))
            else:
                for how, path, prepare in spellings(own):
                    cases.append(GuardCase(f"{field} {own} {how}", field, path, prepare, cause))
    for field, line, what in SCREEN_LINES[:2]:
        cases.append(GuardCase(f"{field} empty", field, "", lambda scratch: None,
                               f"the {what} on line {line} of sagmax.cfg is empty"))
    return cases


def run_guard_case(case):
    def prepare(scratch):
        case.prepare(scratch)
        path = " " + case.path if case.field == "ripCopyTail" else case.path
        scratch.write("sagmax.cfg", config(**{case.field: path}))

    return run_prepared(prepare)


class OwnFilesGuarded(unittest.TestCase):
    def test_no_screen_is_written_over_a_file_of_the_program(self):
        cases = guard_cases()
        for case, outcome in run_concurrently(run_guard_case, cases):
            with self.subTest(case.name):
                if isinstance(outcome, Exception):
                    raise outcome
                run, before, after = outcome
                self.assertEqual(run.status, 1)
                self.assertEqual(run.stderr.decode("latin-1"), f"sagmax: {case.cause}\n")
                self.assertEqual(run.stdout, crlf(*BANNER, *ERROR_NOTICE))
                self.assertEqual(after, before, "every file stays as it was")

    def test_mono_and_ansi_may_share_a_file(self):
        def prepare(scratch):
            scratch.write("sagmax.cfg", config(monoPath="both.scr", ansiPath="./both.scr"))

        run, before, after = run_prepared(prepare)
        self.assertEqual((run.status, run.stderr), (0, b""))
        # The ANSI screen is written last and wins.
        self.assertTrue(after["both.scr"].startswith(b"\x1b[40m\x1b[2J"))

    def test_a_link_that_leads_nowhere_yet_is_caught_before_any_screen(self):
        # The link leads nowhere; writing the MONO screen through it would make a file at the
        # body file's name. On Linux the guard follows it as creating a file would. Windows
        # cannot read a Unix link that leads nowhere and sees no file there: the run writes the
        # MONO screen by the link's own name, and no file at the body's.
        def prepare(scratch):
            os.symlink("ripscrn.dat", scratch.file("link.asc"))
            scratch.write("sagmax.cfg", config(monoPath="link.asc"))

        run, before, after = run_prepared(prepare)
        if on_windows():
            self.assertEqual((run.status, run.stderr), (0, b""))
            self.assertNotIn("ripscrn.dat", after)
            return
        self.assertEqual(run.status, 1)
        self.assertEqual(run.stderr, b"sagmax: the MONO screen path on line 3 of sagmax.cfg "
                                     b"leads to sagmax's own 'ripscrn.dat'\n")
        self.assertEqual(after, before, "nothing is written")

    def test_a_body_file_link_is_never_followed(self):
        elsewhere = Scratch(sample=False)
        self.addCleanup(elsewhere.remove)
        elsewhere.write("target", b"not sagmax's\r\n")
        cases = (
            ("link to a file elsewhere",
             lambda scratch: os.symlink(elsewhere.file("target"), scratch.file("ripscrn.dat"))),
            ("link that leads nowhere",
             lambda scratch: os.symlink(elsewhere.file("missing"), scratch.file("ripscrn.dat"))),
            ("link to sagmax.dat",
             lambda scratch: os.symlink("sagmax.dat", scratch.file("ripscrn.dat"))),
            ("named pipe", lambda scratch: os.mkfifo(scratch.file("ripscrn.dat"))),
        )
        if on_windows():
            # Wine shows a Unix symbolic link as the file it leads to, and Windows has no named
            # pipes in the file system; its own links are reparse points, which the body's
            # open never follows.
            cases = ()
        for (name, _), outcome in run_concurrently(lambda case: run_prepared(case[1]), cases):
            with self.subTest(name):
                if isinstance(outcome, Exception):
                    raise outcome
                run, before, after = outcome
                self.assertEqual(run.status, 1)
                self.assertEqual(
                    run.stderr,
                    b"sagmax: 'ripscrn.dat' is a symbolic link or not a regular file\n")
                self.assertEqual(after, before, "every file stays as it was")
        self.assertEqual(elsewhere.listing(), {"target": b"not sagmax's\r\n"})

    def test_a_body_file_that_is_an_own_file_under_another_name_is_refused(self):
        cases = [(f"hard link to {own}", own) for own in SAMPLE_FILES]
        for (name, own), outcome in run_concurrently(
                lambda case: run_prepared(
                    lambda scratch: os.link(scratch.file(case[1]), scratch.file("ripscrn.dat"))),
                cases):
            with self.subTest(name):
                if isinstance(outcome, Exception):
                    raise outcome
                run, before, after = outcome
                self.assertEqual((run.status, run.stderr),
                                 (1, f"sagmax: 'ripscrn.dat' is sagmax's own '{own}' under "
                                     "another name\n".encode()))
                self.assertEqual(after, before, "every file stays as it was")


class RipDestination(ScratchTestCase):
    def test_tails_that_join(self):
        # tail, the RIP screen it names
        cases = [
            (" " + "r" * 94, "r" * 94),  # the longest tail the command line allows
            (" sagrip.rip   ", "sagrip.rip"),
            ("   rip/screen.rip", "rip/screen.rip"),
        ]

        def run_tail(case):
            tail, _ = case
            scratch = self.new_scratch()
            os.mkdir(scratch.file("rip"))
            scratch.write("sagmax.cfg", config(ripCopyTail=tail))
            return scratch, run_without_terminal(scratch.path)

        for (tail, destination), outcome in run_concurrently(run_tail, cases):
            with self.subTest(tail=tail):
                if isinstance(outcome, Exception):
                    raise outcome
                scratch, run = outcome
                self.assertEqual((run.status, run.stderr), (0, b""))
                screen = scratch.read(destination)
                self.assertEqual(screen[: len(HEADER)], HEADER)
                self.assertEqual(len(screen), len(HEADER) + BODY_LENGTH)
                self.assertFalse(scratch.exists("ripscrn.dat"))

    def test_a_body_left_by_an_older_run_goes_with_the_next_good_one(self):
        # An older, longer body must not show through the new one.
        self.scratch.write("ripscrn.dat", b"\x1b[1;37m@CLS@\r\n" * 100)
        good = run_without_terminal(self.scratch.path)
        self.assertEqual(good.status, 0, good.stderr)
        self.assertEqual(good.stdout,
                         crlf(*BANNER, *BLANKS_AROUND_COPY, *BLANKS_AFTER_COPY, *STATUS))
        self.assertFalse(self.scratch.exists("ripscrn.dat"))
        screen = self.scratch.read(RIP)
        self.assertEqual(screen[: len(HEADER)], HEADER)
        self.assertEqual(len(screen), len(HEADER) + BODY_LENGTH)


if __name__ == "__main__":
    unittest.main()
