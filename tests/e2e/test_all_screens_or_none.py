"""A run changes all three screens or none: whatever ends it, a caller finds yesterday's three
screens byte for byte or today's three, never a mix, never half a screen, and no file of the
run's own left behind."""

import os
import random
import signal
import stat
import subprocess
import tempfile
import threading
import time
import unittest

from harness import (COMMAND, EMULATOR, Scratch, StartedRun, config, crlf, make_directory,
                     on_windows, run_concurrently,
                     run_program, run_without_terminal, sample_config, skip_on_windows,
                     unprivileged)

SAMPLE = sample_config()
MONO = SAMPLE["monoPath"]
ANSI = SAMPLE["ansiPath"]
RIP = SAMPLE["ripCopyTail"].strip()
SCREENS = (MONO, ANSI, RIP)
FIELDS = {MONO: "monoPath", ANSI: "ansiPath", RIP: "ripCopyTail"}

# One entry only, so that every good run writes the same three screens.
ONE_ENTRY = crlf("1:", "A screen is changed whole or not at all,", "and all three of them",
                 "on the same morning.", "The Night Sysop")
YESTERDAY = {name: f"yesterday's {name}, from another maxim\r\n".encode() for name in SCREENS}


def screen_path(name, path):
    """The configuration's value for a screen's line: line 5 begins with a space."""
    return " " + path if name == RIP else path


def yesterdays_folder(scratch, **fields):
    """The one-entry files and yesterday's three screens, with some configuration fields
    changed."""
    scratch.write("sagmax.dat", ONE_ENTRY)
    scratch.write("sagmax.cfg", config(entryCount="1", **fields))
    for name, data in YESTERDAY.items():
        scratch.write(name, data)


def todays_screens():
    scratch = Scratch()
    try:
        yesterdays_folder(scratch)
        run = run_without_terminal(scratch.path)
        if run.status != 0:
            raise AssertionError(f"a good run failed: {run.stderr!r}")
        return {name: scratch.read(name) for name in SCREENS}
    finally:
        scratch.remove()


def make_read_only(name):
    def prepare(scratch):
        os.chmod(scratch.file(name), 0o444)
    return prepare


def failure_rows():
    """(name, configuration fields, prepare(scratch)) for each way a run fails at a screen."""
    rows = []
    for name in SCREENS:
        field = FIELDS[name]
        rows.append((f"{name}: its folder missing",
                     {field: screen_path(name, "missing/" + name)}, None))
        rows.append((f"{name}: read-only", {}, make_read_only(name)))
        rows.append((f"{name}: a folder", {}, make_directory(name)))
    spellings = [" ripscrn.dat", " ./ripscrn.dat"]
    if on_windows():
        spellings += [" RIPSCRN.DAT", " ripscrn.dat.", " .\\RipScrn.Dat"]
    for spelling in spellings:
        rows.append((f"line 5 {spelling!r}", {"ripCopyTail": spelling}, None))
    return rows


class FailuresChangeNoScreen(unittest.TestCase):
    """Each failure at a screen, on Linux as a user whom permissions bind."""

    def test_each_failure_leaves_yesterdays_three_screens_and_nothing_else(self):
        prefix, owner = (), None
        if not on_windows():
            prefix, uid, gid = unprivileged()
            owner = (uid, gid)

        def one(row):
            _, fields, prepare = row
            scratch = Scratch()
            try:
                yesterdays_folder(scratch, **fields)
                if prepare:
                    prepare(scratch)
                if owner:
                    scratch.give_to(*owner)
                before = scratch.listing()
                run = run_without_terminal(scratch.path, prefix=prefix)
                return run, before, scratch.listing()
            finally:
                scratch.remove()

        for (name, _, _), outcome in run_concurrently(one, failure_rows()):
            with self.subTest(name):
                if isinstance(outcome, Exception):
                    raise outcome
                run, before, after = outcome
                self.assertEqual(run.status, 1, run.stderr)
                self.assertTrue(run.stderr.startswith(b"sagmax: "), run.stderr)
                self.assertEqual(run.stderr.count(b"\n"), 1, run.stderr)
                self.assertNotIn(b"new maxim already", run.stderr)
                self.assertEqual(after, before)


@unittest.skipUnless(on_windows(), "POSIX has no sharing modes: any open lets others write")
class AScreenHeldOpen(unittest.TestCase):
    """A MONO screen that another program holds open without letting others write it: the
    command interpreter, while the command whose output it appends there runs."""

    def test_check_calls_it_an_error_and_a_run_changes_nothing(self):
        scratch = Scratch()
        self.addCleanup(scratch.remove)
        yesterdays_folder(scratch)
        holder = subprocess.Popen([*EMULATOR, "cmd", "/c", f"ping -n 90 127.0.0.1 >> {MONO}"],
                                  cwd=scratch.path, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(holder.wait)
        self.addCleanup(holder.kill)
        said = f'sagmax.cfg:3: error: the system refuses to open "{MONO}" for writing'
        deadline = time.monotonic() + 60
        while True:
            # Into a file, not a pipe: the first program under a new Wine server starts services
            # that keep its standard streams, and a pipe they hold would never reach its end.
            with tempfile.TemporaryFile() as output:
                done = run_program([*COMMAND, "--check"], cwd=scratch.path, stdout=output,
                                   stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                                   timeout=60)
                output.seek(0)
                report = output.read().decode("latin-1")
            if said in report or time.monotonic() > deadline or holder.poll() is not None:
                break
            time.sleep(0.5)
        self.assertIn(said, report)
        self.assertEqual(done.returncode, 1, report)
        before = scratch.listing()
        run = run_without_terminal(scratch.path)
        self.assertIsNone(holder.poll(), "the holder ended before the run; the case proves nothing")
        self.assertEqual(run.status, 1, run.stderr)
        self.assertTrue(run.stderr.startswith(f"sagmax: cannot open '{MONO}': ".encode()),
                        run.stderr)
        # The held screen gets only what the holder appends; nothing else changes.
        after = scratch.listing()
        del before[MONO], after[MONO]
        self.assertEqual(after, before)


HOLD_OPEN = os.environ.get("SAGMAX_HOLD_OPEN_BIN", "")


@unittest.skipUnless(on_windows(), "POSIX has no sharing modes: any open lets others write")
class AScreenAViewerHoldsOpen(unittest.TestCase):
    """A screen that a caller's viewer holds open, letting others read, write and delete it: the
    open for writing succeeds, and the rename onto it fails unless the system can replace an
    open file. Wine cannot, so the screens renamed before it must be put back."""

    def hold(self, scratch, name):
        holder = subprocess.Popen([*EMULATOR, HOLD_OPEN, name], cwd=scratch.path,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(holder.wait)
        self.addCleanup(holder.stdin.close)
        self.assertEqual(holder.stdout.readline().rstrip(), b"holding")
        return holder

    def test_the_folder_stays_as_it_was_and_the_cause_names_the_screen(self):
        for name in SCREENS:
            with self.subTest(held=name):
                scratch = Scratch()
                self.addCleanup(scratch.remove)
                yesterdays_folder(scratch)
                before = scratch.listing()
                holder = self.hold(scratch, name)
                with tempfile.TemporaryFile() as output:
                    done = run_program([*COMMAND, "--check"], cwd=scratch.path, stdout=output,
                                       stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                                       timeout=60)
                    output.seek(0)
                    report = output.read().decode("latin-1")
                self.assertIn(f'warning: "{name}" is open in another program right now', report)
                self.assertEqual(done.returncode, 0, report)
                run = run_without_terminal(scratch.path)
                self.assertIsNone(holder.poll(), "the holder ended before the run")
                what = {MONO: "MONO", ANSI: "ANSI", RIP: "RIP"}[name]
                self.assertEqual(run.status, 1, run.stderr)
                self.assertTrue(run.stderr.startswith(
                    f"sagmax: cannot replace the {what} screen '{name}': ".encode()), run.stderr)
                self.assertEqual(run.stderr.count(b"\n"), 1, run.stderr)
                self.assertEqual(scratch.listing(), before)
                holder.stdin.close()
                holder.wait()
                run = run_without_terminal(scratch.path)
                self.assertEqual(run.status, 0, run.stderr)
                self.assertEqual({n: scratch.read(n) for n in SCREENS}, todays_screens())


class Outcome:
    """What one run left: 'yesterday', 'today', or what is wrong."""

    def __init__(self, test, today):
        self.test = test
        self.today = today

    def check(self, before, after, how):
        screens = {name: after.get(name) for name in SCREENS}
        others_after = {name: data for name, data in after.items() if name not in SCREENS}
        others_before = {name: data for name, data in before.items() if name not in SCREENS}
        self.test.assertEqual(others_after, others_before, f"{how}: files besides the screens")
        if screens == YESTERDAY:
            return "yesterday"
        if screens == self.today:
            return "today"
        changed = sorted(name for name in SCREENS if screens[name] != YESTERDAY[name])
        self.test.fail(f"{how}: a mix; changed {changed}")
        return None


@skip_on_windows("breaks and kills are POSIX signals")
class SignalsAtRandomMoments(unittest.TestCase):
    """A break, a SIGTERM or a SIGHUP at a random moment of a run leaves yesterday's screens
    or today's, never some of each, and no temporary file."""

    ROUNDS = 40

    @classmethod
    def setUpClass(cls):
        cls.today = todays_screens()
        # How long a run takes from its start to its end here, to spread the signals over.
        scratch = Scratch()
        try:
            yesterdays_folder(scratch)
            started = time.monotonic()
            run_without_terminal(scratch.path)
            cls.seconds = time.monotonic() - started
        finally:
            scratch.remove()

    def one_round(self, sent, delay):
        scratch = Scratch()
        try:
            yesterdays_folder(scratch)
            before = scratch.listing()
            started = StartedRun(scratch.path)
            try:
                time.sleep(delay)
                started.send(sent)
                run = started.finish()
            finally:
                started.kill()
            return run, before, scratch.listing()
        finally:
            scratch.remove()

    def test_a_signal_at_any_moment(self):
        outcome = Outcome(self, self.today)
        seen = {}
        for sent in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            # The program's status for the signal, or the signal itself when it came before
            # the program had its handlers in place.
            statuses = (0, 128 + sent, -sent)
            for number in range(self.ROUNDS):
                delay = random.uniform(0, self.seconds * 1.2)
                with self.subTest(signal=sent.name, round=number, delay=delay):
                    run, before, after = self.one_round(sent, delay)
                    self.assertIn(run.status, statuses, run.stderr)
                    left = outcome.check(before, after, f"{sent.name} after {delay:.4f}s")
                    seen[left] = seen.get(left, 0) + 1
                    if run.status == 0:
                        self.assertEqual(left, "today")
        # Both ends were reached, or the moments missed the run altogether.
        self.assertIn("today", seen)


class ReaderNeverSeesHalfAScreen(unittest.TestCase):
    """A caller who reads the MONO screen over and over while runs write it."""

    RUNS = 40 if on_windows() else 300

    def test_every_read_is_a_whole_screen(self):
        today = todays_screens()
        scratch = Scratch()
        self.addCleanup(scratch.remove)
        yesterdays_folder(scratch)
        scratch.write(MONO, today[MONO])
        stop = threading.Event()
        wrong = []
        reads = [0]

        def read_in_a_loop():
            while not stop.is_set():
                try:
                    with open(scratch.file(MONO), "rb") as f:
                        data = f.read()
                except FileNotFoundError:
                    wrong.append(b"no file")
                    continue
                reads[0] += 1
                if data != today[MONO]:
                    wrong.append(data)

        reader = threading.Thread(target=read_in_a_loop)
        reader.start()
        try:
            for _ in range(self.RUNS):
                run = run_without_terminal(scratch.path)
                self.assertEqual(run.status, 0, run.stderr)
        finally:
            stop.set()
            reader.join()
        self.assertGreater(reads[0], self.RUNS)
        self.assertEqual(wrong[:3], [], f"{len(wrong)} of {reads[0]} reads were not the screen")


class WhatSysopsRelyOn(unittest.TestCase):
    """Links, modes, owners and hard links, as a screen had them before the run."""

    def setUp(self):
        self.today = todays_screens()
        self.scratch = Scratch()
        self.addCleanup(self.scratch.remove)
        yesterdays_folder(self.scratch)

    def run_good(self, prefix=()):
        run = run_without_terminal(self.scratch.path, prefix=prefix)
        self.assertEqual((run.status, run.stderr), (0, b""))

    @skip_on_windows("Wine makes no symbolic links of its own; Linux's are tested here")
    def test_a_link_keeps_pointing_where_it_did(self):
        os.mkdir(self.scratch.file("screens"))
        self.scratch.write("screens/mono.asc", b"yesterday\r\n")
        self.scratch.delete(MONO)
        os.symlink("screens/mono.asc", self.scratch.file(MONO))
        # A link that leads nowhere yet: the run makes the file it names.
        self.scratch.delete(ANSI)
        os.symlink("screens/ansi.ans", self.scratch.file(ANSI))
        self.run_good()
        for name, target in ((MONO, "screens/mono.asc"), (ANSI, "screens/ansi.ans")):
            self.assertEqual(os.readlink(self.scratch.file(name)), target)
            self.assertEqual(self.scratch.read(target), self.today[name])
        self.assertEqual(sorted(os.listdir(self.scratch.file("screens"))),
                         ["ansi.ans", "mono.asc"])

    @skip_on_windows("Wine makes no symbolic links of its own; Linux's are tested here")
    def test_check_judges_the_folder_a_link_leads_into_as_the_run_writes_there(self):
        # The MONO screen's link sits in a writable folder and leads into a locked one; the
        # ANSI screen's sits in a locked folder and leads into a writable one.
        prefix, uid, gid = unprivileged()
        for folder in ("locked", "screens", "links"):
            os.mkdir(self.scratch.file(folder))
        self.scratch.write("locked/mono.asc", b"yesterday\r\n")
        self.scratch.write("screens/ansi.ans", b"yesterday\r\n")
        self.scratch.delete(MONO)
        os.symlink("locked/mono.asc", self.scratch.file(MONO))
        os.symlink("../screens/ansi.ans", self.scratch.file("links/ansi.ans"))
        self.scratch.write("sagmax.cfg", config(entryCount="1", ansiPath="links/ansi.ans"))
        self.scratch.give_to(uid, gid)
        os.chmod(self.scratch.file("locked/mono.asc"), 0o666)
        os.chmod(self.scratch.file("links"), 0o555)

        def errors():
            done = run_program([*prefix, *COMMAND, "--check"], cwd=self.scratch.path,
                               capture_output=True, stdin=subprocess.DEVNULL, timeout=60)
            return [line for line in done.stdout.decode("latin-1").splitlines()
                    if ": error: " in line]

        for locked_mode, run_status in ((0o555, 1), (0o755, 0)):
            with self.subTest(locked=oct(locked_mode)):
                os.chmod(self.scratch.file("locked"), locked_mode)
                found = errors()
                before = self.scratch.listing()
                run = run_without_terminal(self.scratch.path, prefix=prefix)
                self.assertEqual(run.status, run_status, run.stderr)
                if run_status:
                    self.assertEqual(len(found), 1, found)
                    self.assertTrue(found[0].startswith("sagmax.cfg:3: error: the folder "),
                                    found)
                    self.assertTrue(found[0].endswith("locked\" is not writable; every run fails"
                                                      " writing the MONO screen"), found)
                    self.assertEqual(self.scratch.listing(), before)
                else:
                    self.assertEqual(found, [])
                    self.assertEqual(self.scratch.read("locked/mono.asc"), self.today[MONO])
                    self.assertEqual(self.scratch.read("screens/ansi.ans"), self.today[ANSI])
        os.chmod(self.scratch.file("links"), 0o755)

    @skip_on_windows("POSIX modes and owners")
    def test_the_new_screen_has_the_old_ones_mode_and_group(self):
        os.chmod(self.scratch.file(MONO), 0o640)
        os.chmod(self.scratch.file(ANSI), 0o604)
        self.run_good()
        self.assertEqual(stat.S_IMODE(os.stat(self.scratch.file(MONO)).st_mode), 0o640)
        self.assertEqual(stat.S_IMODE(os.stat(self.scratch.file(ANSI)).st_mode), 0o604)
        if os.geteuid() != 0:
            return
        # Root gives the new file the old one's owner and group too.
        _, uid, gid = unprivileged()
        os.chown(self.scratch.file(MONO), uid, gid)
        self.run_good()
        status = os.stat(self.scratch.file(MONO))
        self.assertEqual((status.st_uid, status.st_gid), (uid, gid))
        self.assertEqual(self.scratch.read(MONO), self.today[MONO])

    def test_a_screen_with_two_names_is_written_in_place(self):
        os.link(self.scratch.file(MONO), self.scratch.file("second-name.asc"))
        self.run_good()
        self.assertTrue(os.path.samefile(self.scratch.file(MONO),
                                         self.scratch.file("second-name.asc")))
        self.assertEqual(self.scratch.read("second-name.asc"), self.today[MONO])
        done = run_program([*COMMAND, "--check"], cwd=self.scratch.path, capture_output=True,
                           stdin=open(os.devnull, "rb"), timeout=60)
        self.assertIn(b"sagmax.cfg:3: warning:", done.stdout)
        self.assertIn(b"half-written", done.stdout)

    @skip_on_windows("/dev/null")
    def test_a_device_is_written_directly(self):
        self.scratch.write("sagmax.cfg", config(entryCount="1", monoPath="/dev/null"))
        self.run_good()
        self.assertTrue(os.path.exists("/dev/null") and not os.path.isfile("/dev/null"))
        self.assertEqual(self.scratch.read(ANSI), self.today[ANSI])


if __name__ == "__main__":
    unittest.main()
