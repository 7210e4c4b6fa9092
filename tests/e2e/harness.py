"""Runs the built sagmax in scratch directories, with and without a terminal."""

import concurrent.futures
import functools
import os
import pwd
import select
import shlex
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import unittest

SAGMAX = os.environ["SAGMAX_BIN"]
DATA = os.environ["SAGMAX_DATA"]
# A cross-built program runs through an emulator (qemu-aarch64 -L ..., say); this is the
# command prefix for it, empty for a program built for this machine.
EMULATOR = tuple(shlex.split(os.environ.get("SAGMAX_EMULATOR", "")))
# The command that runs the built program; arguments go after it.
COMMAND = (*EMULATOR, SAGMAX)
SAMPLE_FILES = ("sagmax.cfg", "sagmax.dat", "sagmax.nfo")

ESC = b"\x1b"
CRLF = b"\r\n"

# What the console prints, in order, as each text goes to a redirected standard output.
BANNER = (
    "SageMaximsForTomorrow   (v 1.1)       Mar. 21, 1994",
    " From: Quellstrand           (555) 555-0142  (BBS)",
    " A thought for your callers, picked fresh each run",
    "If you find",
    "SageMaximsForTomorrow ",
    "useful,",
    "Thanks!",
)
BLANKS_AROUND_COPY = (" " * 16,) * 4
BLANKS_AFTER_COPY = (" " * 16, " " * 16, " " * 27)
STATUS = ("Creating MONO screen.", "Creating ANSI screen.", "Creating RIP  screen.")
ERROR_NOTICE = ("ERROR: ", "Exiting SagMax.")

# How long a test waits for a state it expects (a file written, output seen, a process
# stopped): far longer than any healthy run takes, however busy the machine, so that only a
# state that never comes reaches it.
PATIENCE = 120
# The error exit's pause, in seconds. A run that ends "before the pause is over" ended well
# short of it: this leaves a busy machine time to deliver a key or a signal.
PAUSE = 5.0
BEFORE_THE_PAUSE_IS_OVER = PAUSE - 0.5

# In CI the scripts have installed every tool the tests use, so a missing one is a fault there.
IN_CI = os.environ.get("CI") == "true"


# Tools whose tests a run leaves to another: the autopkgtest runs the browser's tests in a
# stanza of their own, so the main one sets SAGMAX_LEAVE_OUT=chromium.
LEFT_OUT_TOOLS = set(os.environ.get("SAGMAX_LEAVE_OUT", "").split())


def needs_tools(*names):
    """Decorates a test or a test class that needs the named programs on PATH.

    When one is missing the test is skipped, except in CI: scripts/install-deps.sh installs every
    such tool, so there a missing one fails the test rather than let it vanish from a green run.
    """
    left_out = [name for name in names if name in LEFT_OUT_TOOLS]
    if left_out:
        return unittest.skip(f"{' and '.join(left_out)} left out of this run (SAGMAX_LEAVE_OUT)")
    missing = [name for name in names if shutil.which(name) is None]
    if not missing:
        return lambda test: test
    reason = f"{' and '.join(missing)} not installed"
    if not IN_CI:
        return unittest.skip(reason)
    message = f"{reason}; scripts/install-deps.sh installs it"

    def fail_instead(test):
        if isinstance(test, type):
            def set_up_class(cls):
                raise AssertionError(message)
            test.setUpClass = classmethod(set_up_class)
            return test

        @functools.wraps(test)
        def failing(self, *args, **kwargs):
            self.fail(message)
        return failing
    return fail_instead


# The six configuration lines by their field names, in file order.
CONFIG_FIELDS = ("systemName", "reservedLine", "monoPath", "ansiPath", "ripCopyTail", "entryCount")


def emulated():
    """True when the program under test runs through an emulator."""
    return bool(EMULATOR)


def command(*arguments):
    """The command line that runs sagmax with the given arguments."""
    return [*COMMAND, *arguments]


def on_windows():
    """True when the program under test is the Windows build (run here under Wine)."""
    return SAGMAX.lower().endswith(".exe")


def skip_on_windows(reason):
    """Skips a test or a class under the Windows build, saying why it cannot apply there."""
    return unittest.skipIf(on_windows(), f"not on Windows: {reason}")


def system_reason(posix, windows):
    """The system's words for a failure as the build under test reports them. The Windows
    texts are the ones Wine gives; a Windows console words some of them differently."""
    return windows if on_windows() else posix


def recoding_advice(page):
    """What --check's advice says, in its parentheses, turns a UTF-8 file into code page page."""
    return system_reason(f"iconv -f UTF-8 -t CP{page}//TRANSLIT",
                         "save the quotes as UTF-8 and run sagmax --import on them, or on a file saved as ANSI sagmax --import --from WINDOWS-1252")


# The system's reasons that the tests' causes end with.
NO_SUCH_FILE = system_reason("No such file or directory", "File not found.")
NO_SUCH_DIRECTORY = system_reason("No such file or directory", "Path not found.")


def crlf(*lines):
    """The given lines as DOS text: every line ends with CR LF."""
    return b"".join(line.encode("latin-1") + b"\r\n" for line in lines)


def sample_config():
    """The shipped configuration's six lines, by field name."""
    with open(os.path.join(DATA, "sagmax.cfg"), "rb") as f:
        lines = f.read().decode("latin-1").split("\r\n")
    return dict(zip(CONFIG_FIELDS, lines))


def config(line_end="\r\n", **changes):
    """The shipped configuration with some fields replaced, e.g. config(monoPath="x.asc")."""
    fields = sample_config()
    unknown = set(changes) - set(fields)
    if unknown:
        raise KeyError(f"no such configuration field: {sorted(unknown)}")
    fields.update(changes)
    return "".join(fields[name] + line_end for name in CONFIG_FIELDS).encode("latin-1")


class Scratch:
    """A scratch directory that holds the sample files unless told otherwise."""

    def __init__(self, sample=True):
        self.path = tempfile.mkdtemp(prefix="sagmax-e2e.")
        if sample:
            for name in SAMPLE_FILES:
                shutil.copy(os.path.join(DATA, name), self.path)

    def file(self, name):
        return os.path.join(self.path, name)

    def write(self, name, data):
        with open(self.file(name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(self.file(name), "rb") as f:
            return f.read()

    def exists(self, name):
        return os.path.exists(self.file(name))

    def delete(self, name):
        os.remove(self.file(name))

    def listing(self):
        """Every file below the directory with its bytes, to see what a run changed.

        Directories are listed too, as their name with a trailing "/" and the value None;
        symbolic links and pipes as described by _contents.
        """
        found = {}
        for root, directories, names in os.walk(self.path):
            for name in directories:
                found[os.path.relpath(os.path.join(root, name), self.path) + "/"] = None
            for name in names:
                full = os.path.join(root, name)
                found[os.path.relpath(full, self.path)] = _contents(full)
        return found

    def give_to(self, uid, gid):
        """Hands the directory and everything in it to another user."""
        for root, directories, names in os.walk(self.path):
            os.chown(root, uid, gid)
            for name in directories + names:
                os.chown(os.path.join(root, name), uid, gid, follow_symlinks=False)

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


def _contents(path):
    """A file's bytes; a symbolic link as what it says, anything else but a regular file as
    its kind, so that listing a directory never follows a link nor waits on a pipe."""
    mode = os.lstat(path).st_mode
    if stat.S_ISLNK(mode):
        return ("symbolic link to", os.readlink(path))
    if not stat.S_ISREG(mode):
        return ("not a regular file", stat.S_IFMT(mode))
    return _read_even_if_unreadable(path)


def _read_even_if_unreadable(path):
    # A test may take the read permission away from one of our own files; the listing still
    # wants its bytes, so it lends the permission back for a moment.
    try:
        with open(path, "rb") as f:
            return f.read()
    except PermissionError:
        mode = os.stat(path).st_mode
        os.chmod(path, mode | stat.S_IRUSR)
        try:
            with open(path, "rb") as f:
                return f.read()
        finally:
            os.chmod(path, stat.S_IMODE(mode))


def changes(before, after):
    """The names a run wrote (new or changed) and the names it removed, both sorted."""
    written = sorted(name for name in after if name not in before or before[name] != after[name])
    removed = sorted(name for name in before if name not in after)
    return written, removed


class Run:
    def __init__(self, status, stdout, stderr, seconds):
        self.status = status
        self.stdout = stdout
        self.stderr = stderr
        self.seconds = seconds


def make_directory(name):
    """A set-up that puts a folder where the file name stood."""
    def prepare(scratch):
        scratch.delete(name)
        os.mkdir(scratch.file(name))
    return prepare


def traced_environment():
    """The environment for a run under strace: a sanitizer build's leak checker cannot work
    under a tracer, and would end the run with a complaint of its own."""
    environment = dict(os.environ)
    environment["ASAN_OPTIONS"] = ":".join(
        filter(None, [environment.get("ASAN_OPTIONS", ""), "detect_leaks=0"]))
    return environment


def run_without_terminal(directory, timeout=30, env=None, prefix=(), stdout=subprocess.PIPE,
                         arguments=()):
    """Runs sagmax as cron would: a new session with no controlling terminal, no input.

    prefix goes before the program on the command line (setpriv, say), and arguments after
    it; stdout may be an open file to send standard output somewhere other than a pipe, and
    Run.stdout is then None.
    """
    started = time.monotonic()
    done = run_program(
        [*prefix, *COMMAND, *arguments],
        cwd=directory,
        stdin=subprocess.DEVNULL,
        stdout=stdout,
        stderr=subprocess.PIPE,
        start_new_session=True,
        timeout=timeout,
        env=env,
    )
    return Run(done.returncode, done.stdout, done.stderr, time.monotonic() - started)


# Wine now and then ends a program before it has run a line of its own (scripts/wine-run.sh
# says when): status 1 or 127, no banner, no cause. sagmax never ends so while its standard
# output and error are taken: a run prints its banner before it opens a file, every other
# answer prints something, and every failure names its cause on standard error.
WINE_STATUSES_BEFORE_START = (1, 127)


def wine_did_not_start(arguments, done):
    """True for a Windows run of sagmax that Wine ended before the program printed anything.

    Only a run whose standard output and standard error were both taken can tell.
    """
    return (on_windows() and SAGMAX in arguments
            and done.returncode in WINE_STATUSES_BEFORE_START
            and done.stdout == b"" and done.stderr == b"")


def say_wine_did_not_start(done):
    print(f"harness: Wine ended the program with {done.returncode} before it printed "
          "anything; running it again", file=sys.stderr)


def run_program(arguments, **options):
    """subprocess.run for a command line that runs sagmax. A Windows run that Wine ended before
    the program began has read and written nothing yet, so it is run once more."""
    done = subprocess.run(arguments, **options)
    if wine_did_not_start(arguments, done):
        say_wine_did_not_start(done)
        done = subprocess.run(arguments, **options)
    return done


def run_prepared(prepare, after_good_run=False, prefix=(), owner=None, stdout_to=None):
    """Runs sagmax once without a terminal in a fresh scratch directory set up by
    prepare(scratch), after a good run there when after_good_run is set, and gives the run and
    the directory's listing before and after it.

    owner (uid, gid) is handed the directory before the run, prefix goes before the program
    (setpriv, say), and stdout_to names a file for standard output instead of a pipe.
    """
    scratch = Scratch()
    try:
        if after_good_run:
            good = run_without_terminal(scratch.path)
            if good.status != 0:
                raise AssertionError(f"the good run before failed: {good.stderr!r}")
        prepare(scratch)
        if owner is not None:
            scratch.give_to(*owner)
        before = scratch.listing()
        if stdout_to is None:
            run = run_without_terminal(scratch.path, prefix=prefix)
        else:
            with open(stdout_to, "wb") as stdout:
                run = run_without_terminal(scratch.path, prefix=prefix, stdout=stdout)
        return run, before, scratch.listing()
    finally:
        # A case may have closed the directory to new files.
        os.chmod(scratch.path, 0o700)
        scratch.remove()


class StartedRun:
    """A run without a terminal that a test can watch and signal while it goes on."""

    def __init__(self, directory, prefix=()):
        self.arguments = [*prefix, *COMMAND]
        self.directory = directory
        # Like run_program, a run that Wine ended before it began is started once more, not again
        # and again.
        self._started_again = False
        self._start()

    def _start(self):
        self.started = time.monotonic()
        self.process = subprocess.Popen(
            self.arguments,
            cwd=self.directory,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            start_new_session=True,
        )
        self._stdout = b""

    def wait_for_output(self, text, timeout=PATIENCE):
        """Reads standard output until it holds text; False if it does not in time."""
        deadline = time.monotonic() + timeout
        descriptor = self.process.stdout.fileno()
        while text not in self._stdout:
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            ready, _, _ = select.select([descriptor], [], [], left)
            if ready:
                chunk = os.read(descriptor, 4096)
                if not chunk:
                    return False
                self._stdout += chunk
        return True

    def send(self, signal_number):
        self.process.send_signal(signal_number)

    def finish(self, timeout=PATIENCE):
        """Waits for the end and gives the whole run, standard output from its start."""
        rest, stderr = self.process.communicate(timeout=timeout)
        done = subprocess.CompletedProcess(self.arguments, self.process.returncode,
                                           self._stdout + rest, stderr)
        if not self._started_again and wine_did_not_start(self.arguments, done):
            say_wine_did_not_start(done)
            self._started_again = True
            self._start()
            return self.finish(timeout)
        return Run(done.returncode, done.stdout, done.stderr, time.monotonic() - self.started)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.communicate()


def process_state(pid):
    """The one-letter state of a process (R, S, T for stopped...), or None once it is gone."""
    # A process that ends between the open and the read fails the read with ESRCH.
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except (FileNotFoundError, ProcessLookupError):
        return None


def waits_in(pid):
    """The kernel function a sleeping process waits in (/proc/PID/wchan): wait_woken for a read
    of a terminal, hrtimer_nanosleep for a sleep; None once the process is gone."""
    try:
        with open(f"/proc/{pid}/wchan") as f:
            return f.read()
    except (FileNotFoundError, ProcessLookupError):
        return None


def wait_until_asleep(pid):
    """Waits until a process sleeps, as a run does only where it waits (on a lock, a pipe or in
    the pause); False if it never does, or ends first."""
    deadline = time.monotonic() + PATIENCE
    while (state := process_state(pid)) != "S":
        if state in (None, "Z") or time.monotonic() > deadline:
            return False
        time.sleep(0.02)
    return True


def run_concurrently(function, cases, workers=None):
    """Calls function(case) for every case at once, or for workers of them at a time; gives
    (case, result or exception) in order.

    Every failing run pauses five seconds, so a table of failures is run side by side.
    """
    workers = len(cases) if workers is None else min(workers, len(cases))
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, workers)) as pool:
        futures = [pool.submit(function, case) for case in cases]
        outcomes = []
        for case, future in zip(cases, futures):
            try:
                outcomes.append((case, future.result()))
            except Exception as error:  # noqa: BLE001 - reported by the case's own subTest
                outcomes.append((case, error))
        return outcomes


def unprivileged():
    """How to run sagmax as a user whom file permissions bind: (prefix, uid, gid).

    As root, that is nobody through setpriv; as anyone else, the user themself with no prefix.
    Raises unittest.SkipTest when root has no way to drop its privileges (in CI, where
    setpriv is installed, that fails instead).
    """
    if os.geteuid() != 0:
        return (), os.geteuid(), os.getegid()
    setpriv = shutil.which("setpriv")
    if setpriv is None:
        if IN_CI:
            raise AssertionError("running as root and setpriv (util-linux) is not installed")
        raise unittest.SkipTest("running as root and setpriv is not installed")
    try:
        nobody = pwd.getpwnam("nobody")
    except KeyError:
        raise unittest.SkipTest("running as root and there is no user nobody") from None
    prefix = (setpriv, f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}", "--clear-groups")
    probe = subprocess.run([*prefix, *COMMAND, "--version"], stdin=subprocess.DEVNULL,
                           capture_output=True)
    if probe.returncode != 0:
        raise unittest.SkipTest(f"nobody cannot run {SAGMAX}: {probe.stderr!r}")
    return prefix, nobody.pw_uid, nobody.pw_gid


class ScratchTestCase(unittest.TestCase):
    """A test case with a fresh scratch directory, removed afterwards."""

    sample = True

    def setUp(self):
        self.scratch = Scratch(sample=self.sample)
        self.addCleanup(self.scratch.remove)

    def new_scratch(self, sample=True):
        """One more scratch directory, removed after the test."""
        scratch = Scratch(sample=sample)
        self.addCleanup(scratch.remove)
        return scratch
