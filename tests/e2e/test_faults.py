"""Faults from outside the operator's files: devices, paths and permissions that refuse the
run, files that vanish between runs, and signals during the error exit's pause."""

import dataclasses
import os
import re
import signal
import subprocess
import time
import typing
import unittest

from harness import (BANNER, BEFORE_THE_PAUSE_IS_OVER, BLANKS_AFTER_COPY, BLANKS_AROUND_COPY, COMMAND, ERROR_NOTICE, NO_SUCH_DIRECTORY, NO_SUCH_FILE,
                     PATIENCE, Scratch, StartedRun, changes, config, crlf, emulated, make_directory,
                     needs_tools, on_windows, traced_environment,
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
             "cannot open 'screens': " + system_reason("Is a directory", "Is a folder, not a file.")),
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
             f"cannot open '{MONO}': the folder '.' is not writable"),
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


# The calls a fault is injected into, by the name strace gives them; the trace lists them with
# every descriptor's path (-y), so each can be told by the file it is about.
FAULT_CALLS = ("open", "openat", "stat", "lstat", "fstat", "newfstatat", "statx", "access",
               "faccessat", "faccessat2", "read", "write", "close", "fsync", "fdatasync", "rename",
               "renameat", "renameat2", "unlink", "unlinkat", "ftruncate", "fchmod", "chmod",
               "fchmodat", "fchown", "lchown", "fchownat", "flock", "readlink", "readlinkat",
               "rt_sigprocmask", "rt_sigaction")
TRACED_LINE = re.compile(r"^\d+ +(\w+)\((.*)\) += (-?\d+|\?)")
# What a call is about: the first path it names, or else the descriptor it is given.
NAMED_PATH = re.compile(r'"((?:[^"\\]|\\.)*)"')
DESCRIPTOR = re.compile(r"^(\d+)<([^>]*)>")
# Calls that ask the system for a file's bytes or its state: a check must never pass a file
# such a call failed on.
# Besides EIO: a full disk for a write, another file system for a rename.
FAULT_ERRORS = {"write": ("EIO", "ENOSPC"), "rename": ("EIO", "EXDEV"),
                "renameat": ("EIO", "EXDEV"), "renameat2": ("EIO", "EXDEV")}
READING_CALLS = {"open", "openat", "stat", "lstat", "fstat", "newfstatat", "statx", "read",
                 "close"}
OWN_FILES = ("sagmax.cfg", "sagmax.dat", "sagmax.nfo")
SCREENS = (MONO, ANSI, RIP)
TEMPORARY_SUFFIX = ".sagmax-tmp"
NEW_QUOTES = b"A first new maxim.\n-- one\n%\nA second new maxim.\n-- two\n%\n"


@dataclasses.dataclass
class Operation:
    name: str
    # The program's arguments.
    arguments: tuple
    # Sets up a scratch folder that holds the sample files.
    prepare: typing.Callable


def prepare_run(scratch):
    # One entry, so every run shows the same screens; screens of an earlier run, one of them
    # with a mode of its own to keep; and a leftover body file of an older version to remove.
    scratch.write("sagmax.cfg", config(entryCount="1"))
    for name in SCREENS:
        scratch.write(name, b"an older screen\r\n")
    os.chmod(scratch.file(MONO), 0o640)
    scratch.write("ripscrn.dat", b"an older body\r\n")


def prepare_import(scratch):
    scratch.write("new.txt", NEW_QUOTES)


def prepare_run_with_hard_link(scratch):
    # A screen with a second name is written where it stands.
    prepare_run(scratch)
    os.link(scratch.file(ANSI), scratch.file("hard.ans"))


OPERATIONS = (
    Operation("run", (), prepare_run),
    Operation("import", ("--import", "new.txt"), prepare_import),
    Operation("check", ("--check",), lambda scratch: None),
)


@dataclasses.dataclass
class Fault:
    operation: Operation
    call: str
    # Which call of that name fails, counting every one the process makes.
    when: int
    # The file the call is about, as the trace names it.
    about: str
    # What the system answers instead.
    error: str = "EIO"

    def __str__(self):
        return f"{self.operation.name}: {self.call} #{self.when} on {self.about!r}, {self.error}"


def run_operation(operation, strace_options=None):
    """Runs an operation once, without a terminal, in a scratch folder of its own, under strace
    when given its options; gives the run, the folder's listing before and after, and the
    modes of the screens after."""
    scratch = Scratch()
    try:
        operation.prepare(scratch)
        before = scratch.listing()
        prefix = ("strace", "-f", "-qq", *strace_options) if strace_options else ()
        run = run_without_terminal(scratch.path, timeout=120, prefix=prefix,
                                   env=traced_environment(), arguments=operation.arguments)
        modes = {name: os.stat(scratch.file(name)).st_mode & 0o7777
                 for name in SCREENS if scratch.exists(name)}
        return run, before, scratch.listing(), modes
    finally:
        scratch.remove()


def calls_of(operation):
    """The calls of one operation that a fault may go to, by call name, the file each is about
    and whether it names that file by a descriptor open on it, each list in order: which call of that name it is, counting every one the process
    makes."""
    scratch = Scratch()
    trace_folder = Scratch(sample=False)
    try:
        operation.prepare(scratch)
        trace = trace_folder.file("trace")
        run = run_without_terminal(scratch.path, timeout=120, env=traced_environment(),
                                   prefix=("strace", "-f", "-qq", "-y", "-o", trace,
                                           "-e", "trace=%file,%desc,%signal"),
                                   arguments=operation.arguments)
        if run.status != 0:
            raise AssertionError(f"the traced {operation.name} failed: {run.stderr!r}")
        with open(trace, encoding="latin-1") as lines:
            calls = [match.groups() for match in map(TRACED_LINE.match, lines) if match]
    finally:
        scratch.remove()
        trace_folder.remove()
    counted = {}
    chosen = {}
    for call, arguments, _ in calls:
        counted[call] = counted.get(call, 0) + 1
        if call not in FAULT_CALLS:
            continue
        # Calls about the operator's folder, the console's output and the signals; the loader's,
        # the libraries' and the time zone's are no concern of the program's promises.
        # A call on a descriptor is about the file open there; any other names a path first.
        descriptor = DESCRIPTOR.match(arguments)
        path = NAMED_PATH.search(arguments)
        if call.startswith("rt_sig"):
            # A sanitizer build's runtime sets its own handlers, on a stack of their own, before
            # the program starts; the program sets none such.
            if "SA_ONSTACK" in arguments:
                continue
            about = "signals"
        elif descriptor and descriptor.group(2).startswith("pipe:"):
            if descriptor.group(1) not in ("1", "2"):
                continue
            about = "standard output" if descriptor.group(1) == "1" else "standard error"
        elif descriptor:
            if "/sagmax-e2e." not in descriptor.group(2):
                continue
            about = os.path.basename(descriptor.group(2))
            if about.startswith("sagmax-e2e."):
                about = "."
        elif path and not path.group(1).startswith("/"):
            about = path.group(1) or "."
        else:
            continue
        chosen.setdefault((call, about, bool(descriptor)), []).append(counted[call])
    return chosen


def faults_of(operation):
    """The calls of one operation to fail, chosen by kind and place: for every call name and
    file it is about, the first, the second and the last such call."""
    faults = []
    for (call, about, _), whens in calls_of(operation).items():
        for when in sorted({whens[0], whens[min(1, len(whens) - 1)], whens[-1]}):
            for error in FAULT_ERRORS.get(call, ("EIO",)):
                faults.append(Fault(operation, call, when, about, error))
    return faults


@skip_on_windows("strace injects faults into Linux system calls")
@unittest.skipIf(emulated(), "a trace of the emulator is not one of the program")
@needs_tools("strace")
class OneFailedCall(unittest.TestCase):
    """Each chosen call of a run, an import and a check fails once (EIO, and ENOSPC for a write
    and EXDEV for a rename too), and every time the promise holds: the folder as it was, or the
    new state with status 0, or status 1 with a cause naming every file that changed, and that
    file in its new state; never a staged file left; never a check that passes a file it could
    not read."""

    @classmethod
    def setUpClass(cls):
        cls.good = {}
        for operation in OPERATIONS:
            run, before, after, modes = run_operation(operation)
            if run.status != 0:
                raise AssertionError(f"the {operation.name} failed untraced: {run.stderr!r}")
            cls.good[operation.name] = (run, before, after, modes)

    def check_faults(self, operation, check):
        faults = faults_of(operation)
        self.assertGreater(len(faults), 10, [str(fault) for fault in faults])

        def inject(fault):
            return run_operation(operation, (
                "-o", os.devnull, "-e", f"trace={fault.call}",
                "-e", f"inject={fault.call}:error={fault.error}:when={fault.when}"))

        for fault, outcome in run_concurrently(inject, faults, workers=8):
            with self.subTest(str(fault)):
                if isinstance(outcome, Exception):
                    raise outcome
                run, before, after, modes = outcome
                self.assertIn(run.status, (0, 1), run.stderr)
                left = [name for name in after if name.endswith(TEMPORARY_SUFFIX)]
                self.assertEqual(left, [], run.stderr)
                check(fault, run, before, after, modes)

    def assert_changes_named(self, run, before, after, new, allowed_removed=()):
        """In a failed operation every file changed is in its new state and named in the cause."""
        written, removed = changes(before, after)
        cause = run.stderr.decode("latin-1")
        self.assertLessEqual(set(removed), set(allowed_removed), cause)
        for name in written:
            self.assertEqual(after[name], new.get(name), f"{name} is in neither state: {cause}")
            if name in SCREENS and "the three screens" in cause:
                continue
            self.assertIn(name, cause, f"{name} changed, and the cause does not say so")

    def test_a_run_leaves_yesterday_or_today_and_says_which(self):
        good_run, _, good, good_modes = self.good["run"]

        def check(fault, run, before, after, modes):
            if run.status == 0:
                self.assertEqual(after, good, run.stderr)
                self.assertEqual(modes, good_modes)
            else:
                self.assertTrue(run.stderr.startswith(b"sagmax: "), run.stderr)
                self.assert_changes_named(run, before, after, good, ("ripscrn.dat",))

        self.check_faults(OPERATIONS[0], check)

    def test_an_import_writes_nothing_from_what_it_could_not_read(self):
        _, _, good, _ = self.good["import"]

        def check(fault, run, before, after, modes):
            if run.status == 0:
                self.assertEqual(after, good, run.stderr)
            else:
                self.assert_changes_named(run, before, after, good)
                if after["sagmax.cfg"] != before["sagmax.cfg"]:
                    # Line 6 never counts entries that sagmax.dat does not hold.
                    self.assertEqual(after["sagmax.dat"], good["sagmax.dat"])

        self.check_faults(OPERATIONS[1], check)

    def test_a_check_never_passes_a_file_it_could_not_read(self):
        clean, _, _, _ = self.good["check"]

        def check(fault, run, before, after, modes):
            self.assertEqual(after, before)
            if fault.call in READING_CALLS and fault.about in OWN_FILES:
                self.assertEqual(run.status, 1, run.stdout)
                # At the file's name, or at the guard that asked after it.
                errors = [line for line in run.stdout.decode("latin-1").splitlines()
                          if ": error: " in line and fault.about in line]
                self.assertNotEqual(errors, [], run.stdout)
            elif run.status == 0:
                self.assertEqual(run.stdout, clean.stdout)

        self.check_faults(OPERATIONS[2], check)


@dataclasses.dataclass
class NamedFault:
    name: str
    operation: Operation
    call: str
    about: str
    # Whether the call is on a descriptor open on the file, and which of the calls of that
    # name about that file fails: 0 the first, -1 the last.
    open: bool
    place: int
    # The status, and the whole of standard error for a run or an import; for a check, lines
    # its report must hold and texts it must not.
    status: int
    stderr: bytes = b""
    reported: tuple = ()
    not_reported: tuple = ()
    # The names the fault leaves changed.
    written: tuple = ()


RUN_WITH_HARD_LINK = Operation("run", (), prepare_run_with_hard_link)

NAMED_FAULTS = (
    # Before, the writer took the failed look for a missing file, copied nothing of it, and the
    # new sagmax.dat held the new entries alone.
    NamedFault("import: the look at sagmax.dat before it is copied", OPERATIONS[1], "newfstatat",
               "sagmax.dat", False, -1, 1, b"sagmax: cannot look at 'sagmax.dat': Input/output error\n"),
    # Before, the reader took it for a missing file and numbered the new entries from 1.
    NamedFault("import: the look at sagmax.dat before it is read", OPERATIONS[1], "newfstatat",
               "sagmax.dat", False, 0, 1, b"sagmax: cannot look at 'sagmax.dat': Input/output error\n"),
    # The entry file's first pass; the open before it only asks whether a run can open it.
    NamedFault("check: opening sagmax.dat", OPERATIONS[2], "openat", "sagmax.dat", False, 1, 1,
               reported=("sagmax.dat: error: cannot open 'sagmax.dat': Input/output error; "
                         "every run fails", "sagmax --check: 1 error, 0 warnings"),
               not_reported=("entries found", "missing")),
    NamedFault("check: closing sagmax.dat", OPERATIONS[2], "close", "sagmax.dat", True, 1, 1,
               reported=("sagmax.dat: error: cannot close 'sagmax.dat': Input/output error; "
                         "every run fails", "sagmax --check: 1 error, 0 warnings"),
               not_reported=("entries found", "missing")),
    NamedFault("check: reading sagmax.dat", OPERATIONS[2], "read", "sagmax.dat", True, 0, 1,
               reported=("sagmax.dat: error: cannot read 'sagmax.dat': Input/output error; "
                         "every run fails", "sagmax --check: 1 error, 0 warnings"),
               not_reported=("entries found", "missing")),
    # After the last rename: before, the cause said nothing of the three new screens.
    NamedFault("run: the last status line", OPERATIONS[0], "write", "standard output", True, -1,
               1, b"sagmax: cannot write to standard output: Input/output error; the three "
               b"screens show the new maxim already\n", written=tuple(sorted(SCREENS))),
    NamedFault("run: writing a screen that has another name", RUN_WITH_HARD_LINK, "write",
               ANSI, True, 0, 1, b"sagmax: cannot write 'sagansi.ans': Input/output error; the "
               b"ANSI screen 'sagansi.ans' may be damaged\n", written=("hard.ans", ANSI)),
    NamedFault("check: reading sagmax.cfg", OPERATIONS[2], "read", "sagmax.cfg", True, 0, 1,
               reported=("sagmax.cfg: error: cannot read 'sagmax.cfg': Input/output error; "
                         "every run fails",)),
)


@skip_on_windows("strace injects faults into Linux system calls")
@unittest.skipIf(emulated(), "a trace of the emulator is not one of the program")
@needs_tools("strace")
class FailedCallsOneByOne(unittest.TestCase):
    """The failed calls that once made the import lose the operator's maxims, the check pass a
    file it had not read, and a late cause keep quiet about what had changed, each with the
    whole of what it gives now."""

    def test_each_fails_naming_the_call_and_what_it_changed(self):
        operations = {id(fault.operation): fault.operation for fault in NAMED_FAULTS}
        calls = {key: calls_of(operation) for key, operation in operations.items()}

        def inject(fault):
            when = calls[id(fault.operation)][fault.call, fault.about, fault.open][fault.place]
            return run_operation(fault.operation, (
                "-o", os.devnull, "-e", f"trace={fault.call}",
                "-e", f"inject={fault.call}:error=EIO:when={when}"))

        for fault, outcome in run_concurrently(inject, NAMED_FAULTS):
            with self.subTest(fault.name):
                if isinstance(outcome, Exception):
                    raise outcome
                run, before, after, _ = outcome
                self.assertEqual(changes(before, after)[0], list(fault.written))
                self.assertEqual(run.status, fault.status, run.stderr)
                if fault.operation.name != "check":
                    self.assertEqual(run.stderr, fault.stderr)
                    continue
                report = run.stdout.decode("latin-1")
                for line in fault.reported:
                    self.assertIn(line + "\n", report)
                for text in fault.not_reported:
                    self.assertNotIn(text, report)
