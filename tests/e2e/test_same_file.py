"""One rule for "the same file": every spelling of a path that leads to one of the program's own
files is refused before anything is written, two screens at one file are an error of --check
before either exists, closed standard streams never take a file's place, and a leftover body
file that cannot be written is replaced."""

import dataclasses
import os
import stat
import subprocess
import unittest

from harness import (COMMAND, DATA, Scratch, ScratchTestCase, changes, config, on_windows,
                     run_concurrently, run_prepared, run_program, run_without_terminal,
                     skip_on_windows, unprivileged)


def windows_path(path):
    """A path of this machine as the Windows build sees it under Wine: drive Z: is the root."""
    return "Z:" + path.replace("/", "\\")


@dataclasses.dataclass
class Spelling:
    name: str
    # The path, given the scratch directory and the target's name.
    spell: object
    # True when the system takes it for the target's own name.
    same_on_linux: bool
    same_on_windows: bool
    windows_only: bool = False
    linux_only: bool = False

    def same(self):
        return self.same_on_windows if on_windows() else self.same_on_linux


SPELLINGS = [
    Spelling("as it is", lambda scratch, name: name, True, True),
    Spelling("other letter case", lambda scratch, name: name.upper(), False, True),
    Spelling("a trailing dot", lambda scratch, name: name + ".", False, True),
    Spelling("a trailing space", lambda scratch, name: name + " ", False, True),
    Spelling("a dot and a space", lambda scratch, name: name + ". ", False, True),
    Spelling("./", lambda scratch, name: "./" + name, True, True),
    Spelling("sub/..", lambda scratch, name: "sub/../" + name, True, True),
    Spelling("a linked folder", lambda scratch, name: "link/" + name, True, True, linux_only=True),
    Spelling("absolute", lambda scratch, name: scratch.file(name), True, True),
    Spelling("drive-relative", lambda scratch, name: "z:" + name, True, True, windows_only=True),
    Spelling("drive root", lambda scratch, name: windows_path(scratch.file(name)), True, True,
             windows_only=True),
    Spelling("\\\\?\\", lambda scratch, name: "\\\\?\\" + windows_path(scratch.file(name)), True,
             True, windows_only=True),
]


def applicable(spelling):
    return not ((spelling.windows_only and not on_windows()) or
                (spelling.linux_only and on_windows()))


def prepare_folders(scratch):
    os.mkdir(scratch.file("sub"))
    if not on_windows():
        os.symlink(".", scratch.file("link"))


def check(directory):
    return run_program([*COMMAND, "--check"], cwd=directory, stdin=subprocess.DEVNULL,
                       capture_output=True, start_new_session=True, timeout=60)


class SpellingsOfOneFile(unittest.TestCase):
    def test_each_spelling_of_an_own_file_is_refused_and_nothing_changes(self):
        cases = [(spelling, target) for spelling in SPELLINGS if applicable(spelling)
                 for target in ("sagmax.dat", "ripscrn.dat")]

        def one(case):
            spelling, target = case

            def prepare(scratch):
                prepare_folders(scratch)
                scratch.write("sagmax.cfg", config(ansiPath=spelling.spell(scratch, target)))
            return run_prepared(prepare)

        for (spelling, target), outcome in run_concurrently(one, cases):
            with self.subTest(spelling=spelling.name, target=target):
                if isinstance(outcome, Exception):
                    raise outcome
                run, before, after = outcome
                if spelling.same():
                    self.assertEqual(run.status, 1)
                    self.assertEqual(run.stderr.decode("latin-1"),
                                     "sagmax: the ANSI screen path on line 4 of sagmax.cfg leads "
                                     f"to sagmax's own '{target}'\n")
                    self.assertEqual(after, before, "a refused run changes nothing")
                else:
                    # Another file by the system's rules: the run writes it and leaves the
                    # target as it was.
                    self.assertEqual((run.status, run.stderr), (0, b""))
                    self.assertEqual(after.get(target), before.get(target))

    def test_the_check_names_each_spelling_of_the_body_file_on_line_5_that_a_run_fails_on(self):
        cases = [spelling for spelling in SPELLINGS if applicable(spelling)]

        def one(spelling):
            scratch = Scratch()
            try:
                prepare_folders(scratch)
                tail = " " + spelling.spell(scratch, "ripscrn.dat")
                scratch.write("sagmax.cfg", config(ripCopyTail=tail))
                checked = check(scratch.path)
                before = scratch.listing()
                run = run_without_terminal(scratch.path)
                after = scratch.listing()
                written = sorted(name for name in after if before.get(name) != after[name])
                return checked, run, written
            finally:
                scratch.remove()

        for spelling, outcome in run_concurrently(one, cases):
            with self.subTest(spelling=spelling.name):
                if isinstance(outcome, Exception):
                    raise outcome
                checked, run, written = outcome
                named = (b"sagmax.cfg:5: error: cannot join the RIP screen: destination is "
                         b"'ripscrn.dat'; every run fails" in checked.stdout)
                # A copy command ends its destination at a space, so on line 5 a spelling
                # with one after the name is the name as well; the run decides.
                self.assertEqual(named, run.status == 1, checked.stdout.decode("latin-1"))
                if named:
                    # As the check says: the run fails before it writes any screen.
                    self.assertEqual(written, [], run.stderr.decode("latin-1"))
                if spelling.same():
                    self.assertTrue(named, checked.stdout.decode("latin-1"))

    def test_two_screens_at_one_file_are_an_error_of_the_check_before_either_exists(self):
        for spelling in filter(applicable, SPELLINGS):
            with self.subTest(spelling=spelling.name):
                scratch = Scratch()
                self.addCleanup(scratch.remove)
                prepare_folders(scratch)
                scratch.write("sagmax.cfg", config(monoPath="both.scr",
                                                   ansiPath=spelling.spell(scratch, "both.scr")))
                before = scratch.listing()
                done = check(scratch.path)
                report = done.stdout.decode("latin-1")
                lost = ("sagmax.cfg:4: error: the ANSI screen goes to the same file as the MONO "
                        "screen on line 3; a run writes the ANSI screen over it, so MONO callers "
                        "are shown the ANSI screen\n")
                self.assertEqual(lost in report, spelling.same(), report)
                self.assertEqual(done.returncode, 1 if spelling.same() else 0, report)
                self.assertEqual(scratch.listing(), before, "the check writes nothing")
                # The run itself allows it: the ANSI screen, written last, is what the file holds.
                run = run_without_terminal(scratch.path)
                self.assertEqual((run.status, run.stderr), (0, b""))
                self.assertEqual(scratch.read("both.scr").startswith(b"\x1b[40m\x1b[2J"),
                                 spelling.same())

    def test_screens_sharing_a_file_are_named_against_the_one_a_run_writes_last(self):
        # Each finding: its place, the screen written last, which callers see, and the one it
        # is written over.
        cases = [
            ("three screens at one file",
             dict(monoPath="same.txt", ansiPath="same.txt", ripCopyTail=" same.txt"),
             [("sagmax.cfg:5", "RIP screen", "MONO screen"),
              ("sagmax.cfg:5", "RIP screen", "ANSI screen")]),
            ("MONO and RIP at one file, ANSI apart",
             dict(monoPath="same.txt", ripCopyTail=" same.txt"),
             [("sagmax.cfg:5", "RIP screen", "MONO screen")]),
            # The system cannot say what either leads to, so neither is the other: each is an
            # error of its own, and the run fails at the first.
            ("two names too long to identify",
             dict(monoPath="m" * 300, ansiPath="a" * 300), []),
        ]
        if on_windows():
            # Its own limits on names are another matter, and the set-up faults test them.
            cases.pop()
        with open(os.path.join(DATA, "sagmax.nfo"), "rb") as f:
            header = f.read()
        for name, paths, findings in cases:
            with self.subTest(name):
                scratch = Scratch()
                self.addCleanup(scratch.remove)
                scratch.write("sagmax.cfg", config(**paths))
                done = check(scratch.path)
                lines = done.stdout.decode("latin-1").split("\n")
                shared = [line for line in lines if "same file" in line]
                self.assertEqual(len(shared), len(findings), "\n".join(lines))
                for line, (place, last, lost) in zip(shared, findings):
                    self.assertTrue(line.startswith(place + ": error: "), line)
                    self.assertIn(last, line)
                    self.assertIn(lost, line)
                self.assertEqual(done.returncode, 1, "\n".join(lines))
                run = run_without_terminal(scratch.path)
                if findings:
                    # The file holds the RIP screen, header first, as the check says.
                    self.assertEqual((run.status, run.stderr), (0, b""))
                    self.assertTrue(scratch.read("same.txt").startswith(header))
                else:
                    self.assertEqual(len([line for line in lines if ": error: " in line]), 2,
                                     "\n".join(lines))
                    self.assertEqual(run.status, 1)

    def test_the_null_device_takes_any_number_of_screens(self):
        null = "NUL" if on_windows() else "/dev/null"
        self.scratch = Scratch()
        self.addCleanup(self.scratch.remove)
        self.scratch.write("sagmax.cfg", config(monoPath=null, ansiPath=null,
                                                ripCopyTail=" " + null))
        done = check(self.scratch.path)
        self.assertEqual(done.returncode, 0, done.stdout.decode("latin-1"))

    @skip_on_windows("it has no /dev/zero")
    @unittest.skipUnless(os.path.exists("/dev/zero"), "no /dev/zero")
    def test_any_device_takes_two_screens_as_a_run_writes_them(self):
        # A run writes a device where it stands, one screen after another, as it does the null
        # device: no screen is lost to another in a file, so the check finds nothing either.
        self.scratch = Scratch()
        self.addCleanup(self.scratch.remove)
        self.scratch.write("sagmax.cfg", config(monoPath="/dev/zero", ansiPath="/dev/zero"))
        done = check(self.scratch.path)
        report = done.stdout.decode("latin-1")
        self.assertEqual(done.returncode, 0, report)
        self.assertNotIn("goes to the same file", report)
        self.assertTrue(report.endswith("sagmax --check: 0 errors, 0 warnings\n"), report)


class ClosedStandardStreams(unittest.TestCase):
    """A cause meant for standard error must never go into a file the run opened."""

    def test_an_error_run_with_a_stream_closed_leaves_the_input_files_alone(self):
        faults = {
            "a header of the wrong length": lambda scratch: scratch.write(
                "sagmax.nfo", scratch.read("sagmax.nfo") + b"x"),
            "an ANSI path in a missing folder": lambda scratch: scratch.write(
                "sagmax.cfg", config(ansiPath="missing/sagansi.ans")),
        }
        cases = [(fault, descriptor) for fault in faults for descriptor in (0, 1, 2)]

        def one(case):
            fault, descriptor = case
            scratch = Scratch()
            try:
                faults[fault](scratch)
                before = {name: scratch.read(name)
                          for name in ("sagmax.cfg", "sagmax.dat", "sagmax.nfo")}
                streams = [subprocess.DEVNULL] * 3
                streams[descriptor] = None
                done = subprocess.run(
                    COMMAND, cwd=scratch.path, stdin=streams[0], stdout=streams[1],
                    stderr=streams[2], start_new_session=True, timeout=30,
                    preexec_fn=lambda: os.close(descriptor))
                after = {name: scratch.read(name) for name in before}
                return done.returncode, before, after
            finally:
                scratch.remove()

        for (fault, descriptor), outcome in run_concurrently(one, cases):
            with self.subTest(fault=fault, descriptor=descriptor):
                if isinstance(outcome, Exception):
                    raise outcome
                status, before, after = outcome
                self.assertEqual(status, 1)
                self.assertEqual(after, before)


class LeftoverBodyFile(unittest.TestCase):
    def test_a_read_only_leftover_is_replaced_and_gone_after_the_run(self):
        # On Windows the read-only mark is what keeps writes out; on Linux the permissions of a
        # user who is not root, who owns the folder and the file.
        prefix, owner = (), None
        if not on_windows():
            prefix, uid, gid = unprivileged()
            owner = (uid, gid)

        def prepare(scratch):
            scratch.write("ripscrn.dat", b"left by a copy from a backup\r\n")
            os.chmod(scratch.file("ripscrn.dat"), stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
        run, before, after = run_prepared(prepare, prefix=prefix, owner=owner)
        self.assertEqual((run.status, run.stderr), (0, b""))
        self.assertNotIn("ripscrn.dat", after)
        self.assertTrue(after["sagrip.rip"].endswith(b"@CLS@\r\n"))


@dataclasses.dataclass
class SetUp:
    name: str
    # prepare(scratch) makes the fault.
    prepare: object
    # A line the report must hold (or a tuple of them), and whether it is an error (the run
    # fails) or not.
    line: object
    error: bool
    # Runs check and run as a user whom permissions bind.
    unprivileged: bool = False
    # Whether the run fails, when the check cannot know it: a pipe works while something
    # reads it, and the check cannot ask without disturbing the reader.
    run_fails: object = None


def make(kind, name, target=None):
    def prepare(scratch):
        path = scratch.file(name)
        if kind == "folder":
            os.mkdir(path)
        elif kind == "link":
            os.symlink(target, path)
        elif kind == "fifo":
            os.mkfifo(path)
        elif kind == "hard link":
            os.link(scratch.file(target), path)
    return prepare


def screens(**paths):
    return lambda scratch: scratch.write("sagmax.cfg", config(**paths))


def both(*steps):
    def prepare(scratch):
        for step in steps:
            step(scratch)
    return prepare


def hard_link_in_closed_folder(scratch):
    os.mkdir(scratch.file("closed"))
    scratch.write("closed/m.asc", b"old\r\n")
    os.link(scratch.file("closed/m.asc"), scratch.file("also.asc"))
    scratch.write("sagmax.cfg", config(monoPath="closed/m.asc"))
    os.chmod(scratch.file("closed"), 0o555)


def folder_closed_screens_elsewhere(scratch):
    os.mkdir(scratch.file("screens"))
    scratch.write("sagmax.cfg", config(monoPath="screens/m.asc", ansiPath="screens/a.ans",
                                       ripCopyTail=" screens/r.rip"))


LONG = "m" * 300
DEEP = "d/" * 2100 + "x.asc"

LINUX_SET_UPS = [
    SetUp("a name over the limit", screens(monoPath=LONG),
          f'sagmax.cfg:3: error: the system cannot open "{LONG}" (File name too long); every run '
          "fails writing the MONO screen", True),
    SetUp("a path over the limit", screens(monoPath=DEEP),
          f'sagmax.cfg:3: error: the system cannot open "{DEEP}" (File name too long); every run '
          "fails writing the MONO screen", True),
    SetUp("ripscrn.dat a folder", make("folder", "ripscrn.dat"),
          "ripscrn.dat: error: 'ripscrn.dat' is a symbolic link or not a regular file; every run "
          "fails before writing a screen", True),
    SetUp("ripscrn.dat a link", make("link", "ripscrn.dat", "sagmono.asc"),
          "ripscrn.dat: error: 'ripscrn.dat' is a symbolic link or not a regular file; every run "
          "fails before writing a screen", True),
    SetUp("ripscrn.dat a dangling link", make("link", "ripscrn.dat", "nowhere"),
          "ripscrn.dat: error: 'ripscrn.dat' is a symbolic link or not a regular file; every run "
          "fails before writing a screen", True),
    SetUp("ripscrn.dat a FIFO", make("fifo", "ripscrn.dat"),
          "ripscrn.dat: error: 'ripscrn.dat' is a symbolic link or not a regular file; every run "
          "fails before writing a screen", True),
    SetUp("ripscrn.dat a hard link to sagmax.dat", make("hard link", "ripscrn.dat", "sagmax.dat"),
          "ripscrn.dat: error: 'ripscrn.dat' is sagmax's own 'sagmax.dat' under another name; "
          "every run fails before writing a screen", True),
    SetUp("ripscrn.dat read-only and another user's",
          lambda scratch: (scratch.write("ripscrn.dat", b"old\r\n"),
                           os.chmod(scratch.file("ripscrn.dat"), 0o444)),
          "ripscrn.dat: a leftover of an older run; the next good run removes it", False,
          unprivileged=True),
    SetUp("the current folder closed with a leftover, all screens elsewhere",
          both(folder_closed_screens_elsewhere, lambda scratch: scratch.write("ripscrn.dat", b"old\r\n")),
          "ripscrn.dat: error: a leftover of an older run in a current folder that is not "
          "writable, so a run cannot remove it; every run fails before writing a screen", True,
          unprivileged=True),
    # A run writes a file with more than one name in place, so only the file need be writable.
    SetUp("a hard-linked screen in a folder that is not writable", hard_link_in_closed_folder,
          ('sagmax.cfg:3: MONO screen "closed/m.asc", a file that exists and is writable',
           'sagmax.cfg:3: warning: "closed/m.asc" has more than one name (a hard link), so a run '
           "writes it in place, and a caller may read it half-written"), False, unprivileged=True),
    SetUp("a screen through a link that leads nowhere",
          both(make("link", "new.asc", "made.asc"), screens(monoPath="new.asc")),
          'sagmax.cfg:3: MONO screen "new.asc", through a link that a run follows, in the folder '
          '".", which exists and is writable', False),
    SetUp("a screen through a link into a missing folder",
          both(make("link", "new.asc", "gone/made.asc"), screens(monoPath="new.asc")),
          'sagmax.cfg:3: error: the folder "./gone" does not exist; every run fails writing the '
          "MONO screen", True),
    SetUp("a screen at a link loop",
          both(make("link", "loop.asc", "loop.asc"), screens(monoPath="loop.asc")),
          'sagmax.cfg:3: error: the system cannot open "loop.asc" (Too many levels of symbolic '
          "links); every run fails writing the MONO screen", True),
    SetUp("a screen at a FIFO with no reader",
          both(make("fifo", "pipe.asc"), screens(monoPath="pipe.asc")),
          'sagmax.cfg:3: warning: "pipe.asc" is a named pipe: a run fails writing the MONO screen '
          "at once unless something reads it", False, run_fails=True),
    SetUp("a trailing space", screens(monoPath="sagmono.asc "),
          "sagmax.cfg:3: warning: the MONO screen's path ends with a space, which is part of the "
          "file's name", False),
]

def in_scratch(field, name):
    """Sets a screen path to a Windows path of a file in the scratch directory, drive and all."""
    def prepare(scratch):
        path = windows_path(scratch.file(name))
        if field == "slashes":
            path = path.replace("\\", "/")
        scratch.write("sagmax.cfg", config(monoPath=path))
    return prepare


def said_in_scratch(slashes):
    def line(scratch):
        folder = windows_path(scratch.path)
        separator = "\\"
        if slashes:
            folder, separator = folder.replace("\\", "/"), "/"
        return (f'sagmax.cfg:3: MONO screen "{folder}{separator}sagmono.asc", in the folder '
                f'"{folder}", which exists and is writable')
    return line


WINDOWS_SET_UPS = [
    SetUp("a drive root with backslashes", in_scratch("backslashes", "sagmono.asc"),
          said_in_scratch(False), False),
    SetUp("a drive root with slashes", in_scratch("slashes", "sagmono.asc"),
          said_in_scratch(True), False),
    SetUp("drive-relative", screens(monoPath="z:sagmono.asc"),
          'sagmax.cfg:3: MONO screen "z:sagmono.asc", in the folder "z:", which exists and is '
          "writable", False),
    SetUp("a trailing space, which Windows drops", screens(monoPath="sagmono.asc "),
          "sagmax.cfg:3: warning: the MONO screen's name ends with a space or a dot, which the "
          'system drops: a run writes "sagmono.asc"', False),
    SetUp("a trailing dot, which Windows drops", screens(ripCopyTail=" sagrip.rip."),
          "sagmax.cfg:5: warning: the RIP screen's name ends with a space or a dot, which the "
          'system drops: a run writes "sagrip.rip"', False),
    SetUp("the null device by its device path", screens(monoPath="\\\\.\\NUL"),
          'sagmax.cfg:3: MONO screen "\\\\.\\NUL", the device NUL, the null device, which a run '
          "writes to", False),
    SetUp("the null device with a colon", screens(ansiPath="NUL:"),
          'sagmax.cfg:4: ANSI screen "NUL:", the device NUL, the null device, which a run writes to',
          False),
    SetUp("the null device with an extension", screens(monoPath="NUL.asc"),
          'sagmax.cfg:3: warning: "NUL.asc" is the device NUL whatever its extension, not a file: '
          "a run writes the MONO screen there and keeps no file", False),
    SetUp("a read-only screen", both(lambda scratch: scratch.write("sagmono.asc", b"old\r\n"),
                                     lambda scratch: os.chmod(scratch.file("sagmono.asc"), 0o444)),
          'sagmax.cfg:3: error: the file "sagmono.asc" exists and is not writable; every run '
          "fails writing the MONO screen", True),
    SetUp("an alternate data stream", screens(ansiPath="sagmax.dat:extra"),
          "sagmax.cfg:4: error: the ANSI screen path on line 4 of sagmax.cfg names an alternate "
          "data stream, a hidden part of a file; every run fails before writing a screen", True),
    SetUp("the file's own main stream", screens(ansiPath="sagansi.ans::$DATA"),
          'sagmax.cfg:4: ANSI screen "sagansi.ans::$DATA", in the folder ".", which exists and is '
          "writable", False),
]


@unittest.skipUnless(on_windows(), "a Windows path prefix")
class LongPathPrefix(unittest.TestCase):
    def test_the_prefix_keeps_a_trailing_dot_in_the_check_and_in_the_run(self):
        scratch = Scratch()
        self.addCleanup(scratch.remove)
        path = "\\\\?\\" + windows_path(scratch.file("sagmono.asc."))
        scratch.write("sagmax.cfg", config(monoPath=path))
        done = run_program([*COMMAND, "--check"], cwd=scratch.path, stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=60)
        report = done.stdout.decode("latin-1")
        self.assertIn(f'sagmax.cfg:3: MONO screen "{path}", in the folder', report)
        self.assertNotIn("drops", report)
        self.assertEqual(done.returncode, 0, report)
        run = run_without_terminal(scratch.path)
        self.assertEqual(run.status, 0, run.stderr)
        self.assertTrue(scratch.exists("sagmono.asc."))
        self.assertFalse(scratch.exists("sagmono.asc"))


class SetUpFaults(unittest.TestCase):
    """Each fault of the set-up as --check reports it, and a real run that fails exactly when the
    report has an error."""

    def test_each_set_up_fault_is_reported_as_the_run_meets_it(self):
        cases = WINDOWS_SET_UPS if on_windows() else LINUX_SET_UPS

        def one(case):
            prefix = ()
            scratch = Scratch()
            try:
                case.prepare(scratch)
                if case.unprivileged:
                    prefix, uid, gid = unprivileged()
                    scratch.give_to(uid, gid)
                    if os.path.exists(scratch.file("ripscrn.dat")):
                        os.chown(scratch.file("ripscrn.dat"), 0, 0)
                    if os.path.isdir(scratch.file("screens")):
                        os.chmod(scratch.path, 0o555)
                before = scratch.listing()
                done = run_program([*prefix, *COMMAND, "--check"], cwd=scratch.path,
                                   stdin=subprocess.DEVNULL, capture_output=True,
                                   start_new_session=True, timeout=60)
                unchanged = scratch.listing() == before
                run = run_without_terminal(scratch.path, prefix=prefix)
                line = case.line(scratch) if callable(case.line) else case.line
                return done, unchanged, run, line
            finally:
                # A case may have closed folders to new files.
                for folder, _, _ in os.walk(scratch.path):
                    os.chmod(folder, 0o700)
                scratch.remove()

        for case, outcome in run_concurrently(one, cases):
            with self.subTest(case.name):
                if isinstance(outcome, Exception):
                    raise outcome
                done, unchanged, run, line = outcome
                report = done.stdout.decode("latin-1").split("\n")
                for expected in line if isinstance(line, tuple) else (line,):
                    self.assertIn(expected, report)
                self.assertTrue(unchanged, "the check writes nothing")
                errors = [line for line in report if ": error: " in line]
                self.assertEqual(done.returncode, 1 if errors else 0)
                # The run fails exactly when the check found an error.
                run_fails = case.error if case.run_fails is None else case.run_fails
                self.assertEqual(run.status, 1 if run_fails else 0, run.stderr)
                self.assertEqual(bool(errors), case.error, report)


if __name__ == "__main__":
    unittest.main()
