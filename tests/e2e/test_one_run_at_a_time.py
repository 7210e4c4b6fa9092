"""Runs started together in one directory take their turns: none fails, and every RIP screen
is whole."""

import concurrent.futures
import fcntl
import os
import re
import time
import unittest

from harness import (DATA, PATIENCE, Scratch, StartedRun, config, crlf, emulated, needs_tools,
                     skip_on_windows, traced_environment, wait_until_asleep)

BODY_LENGTH = 327
PAIRS = 40

with open(os.path.join(DATA, "sagmax.nfo"), "rb") as shipped_header:
    HEADER = shipped_header.read()

# Holds a run back while the test holds the lock on the file "gate" in its directory, so that
# both runs of a pair start at the same moment.
AT_THE_GATE = ("sh", "-c", 'flock -s gate true && exec "$0" "$@"')

# Runs the program under a file-size limit of 0 blocks, so that it fails at its first screen.
NO_FILE_SIZE = ("sh", "-c", 'ulimit -f 0 && exec "$0" "$@"')


def run_pair(_):
    """Starts two runs at once in a fresh directory; gives both runs and the RIP screen."""
    scratch = Scratch()
    try:
        with open(scratch.file("gate"), "wb") as gate:
            fcntl.flock(gate, fcntl.LOCK_EX)
            first = StartedRun(scratch.path, prefix=AT_THE_GATE)
            second = StartedRun(scratch.path, prefix=AT_THE_GATE)
            # Both wait at the gate before it opens, so that they start together: each one's
            # shell waits for its flock, and the flock for the lock.
            for run in (first, second):
                if not wait_until_asleep(run.process.pid):
                    raise AssertionError("a run's shell never waited for its flock")
                pid = run.process.pid
                with open(f"/proc/{pid}/task/{pid}/children") as f:
                    gate_keeper = int(f.read().split()[0])
                if not wait_until_asleep(gate_keeper):
                    raise AssertionError("a run never reached the gate")
        try:
            runs = (first.finish(), second.finish())
        finally:
            first.kill()
            second.kill()
        return runs, scratch.read("sagrip.rip"), scratch.exists("ripscrn.dat")
    finally:
        scratch.remove()


class OneRunAtATime(unittest.TestCase):
    def test_pairs_started_together_both_succeed_with_whole_screens(self):
        with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
            outcomes = list(pool.map(run_pair, range(PAIRS)))
        for pair, (runs, screen, body_left) in enumerate(outcomes):
            with self.subTest(pair=pair):
                self.assertEqual([(run.status, run.stderr) for run in runs], [(0, b"")] * 2,
                                 [run.stdout[-200:] for run in runs])
                self.assertEqual(screen[: len(HEADER)], HEADER)
                self.assertEqual(len(screen), len(HEADER) + BODY_LENGTH)
                self.assertTrue(screen.endswith(b"\x1b[1;37m@CLS@\r\n"))
                self.assertFalse(body_left)

    @skip_on_windows("it has no file-size limit to fail one run of two alone")
    def test_a_run_waits_through_the_error_pause_of_the_one_before(self):
        scratch = Scratch()
        self.addCleanup(scratch.remove)
        failing = StartedRun(scratch.path, prefix=NO_FILE_SIZE)
        self.addCleanup(failing.kill)
        self.assertTrue(failing.wait_for_output(b"Exiting SagMax.\r\n"))
        waiting = StartedRun(scratch.path)
        self.addCleanup(waiting.kill)
        # Both are waited for at once, so the waiting run's time is taken when it really ends,
        # not when the failing one has.
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            failed, good = pool.map(StartedRun.finish, (failing, waiting))
        self.assertEqual(failed.status, 1)
        self.assertEqual((good.status, good.stderr), (0, b""))
        # The second run could not start its screens until the first had paused its 5 s.
        self.assertGreater(good.seconds, 4.0)
        self.assertEqual(len(scratch.read("sagrip.rip")), len(HEADER) + BODY_LENGTH)

    @skip_on_windows("its runs lock the header in a way this test cannot take part in")
    def test_a_waiting_run_writes_no_screen_before_its_turn(self):
        scratch = Scratch()
        self.addCleanup(scratch.remove)
        with open(scratch.file("sagmax.nfo"), "rb") as header:
            # The test stands in for a run that holds the directory.
            fcntl.flock(header, fcntl.LOCK_EX)
            waiting = StartedRun(scratch.path)
            self.addCleanup(waiting.kill)
            self.assertTrue(waiting.wait_for_output(b"Thanks!\r\n"))
            self.assertTrue(wait_until_asleep(waiting.process.pid),
                            "the run did not wait for its turn")
            written = [name for name in ("sagmono.asc", "sagansi.ans", "sagrip.rip",
                                         "ripscrn.dat") if scratch.exists(name)]
        self.assertEqual(written, [])
        run = waiting.finish()
        self.assertEqual((run.status, run.stderr), (0, b""))

    @skip_on_windows("its runs lock the header in a way this test cannot take part in")
    @unittest.skipIf(emulated(), "a trace of the emulator is not one of the program")
    @needs_tools("strace")
    def test_a_waiting_run_shows_the_entry_as_the_run_before_left_it(self):
        # With line 6 at 1 every run picks entry 1.
        scratch = Scratch()
        self.addCleanup(scratch.remove)
        scratch.write("sagmax.cfg", config(entryCount="1"))
        scratch.write("sagmax.dat", crlf("1:", "As it was", "", "", "Old"))
        trace = Scratch(sample=False)
        self.addCleanup(trace.remove)
        traced = ("strace", "-qq", "-e", "trace=flock", "-o", trace.file("flock"), "-E",
                  "ASAN_OPTIONS=" + traced_environment()["ASAN_OPTIONS"])
        with open(scratch.file("sagmax.nfo"), "rb") as header:
            # The test stands in for an import that holds the directory.
            fcntl.flock(header, fcntl.LOCK_EX)
            waiting = StartedRun(scratch.path, prefix=traced)
            self.addCleanup(waiting.kill)
            self.assertTrue(wait_for_refused_lock(trace.file("flock"), waiting),
                            "the run never asked for the lock")
            # Replaced as the import replaces it, while the run waits for its turn.
            scratch.write("sagmax.dat.new", crlf("1:", "Changed meanwhile", "", "", "New"))
            os.replace(scratch.file("sagmax.dat.new"), scratch.file("sagmax.dat"))
        run = waiting.finish()
        self.assertEqual((run.status, run.stderr), (0, b""))
        for screen in ("sagmono.asc", "sagansi.ans", "sagrip.rip"):
            with self.subTest(screen=screen):
                self.assertIn(b"Changed meanwhile", scratch.read(screen))
                self.assertNotIn(b"As it was", scratch.read(screen))


def wait_for_refused_lock(trace, run, timeout=PATIENCE):
    """Waits until the trace shows the run refused the lock, which a holder of it makes it
    wait for; False if the run ends or the time runs out first."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and run.process.poll() is None:
        if os.path.exists(trace):
            with open(trace, encoding="latin-1") as f:
                if re.search(r"\bflock\(.*LOCK_NB\) *= -1 EAGAIN", f.read()):
                    return True
        time.sleep(0.02)
    return False


if __name__ == "__main__":
    unittest.main()
