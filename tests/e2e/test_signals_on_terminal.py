"""Signals that end or stop a run at a real terminal: the terminal is always given back."""

import fcntl
import os
import shlex
import signal
import time
import unittest

import tmux_screen
from harness import (BEFORE_THE_PAUSE_IS_OVER, COMMAND, PATIENCE, Scratch, emulated, needs_tools,
                     process_state, run_concurrently, skip_on_windows)

# Signals whose default action ends the process, each sent during the error exit's pause.
ENDING_SIGNALS = (signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM,
                  signal.SIGVTALRM, signal.SIGPROF, signal.SIGXCPU)
# QEMU's user-mode emulator keeps the lowest real-time signals for itself and hands the guest
# others in their place, so a real-time signal is sent only to a program that runs natively.
if not emulated():
    ENDING_SIGNALS += (signal.SIGRTMIN, signal.SIGRTMAX)


# A small job-control shell. It runs the program as a foreground job: in a process group of its
# own that has the terminal, with a parent in the session that waits through any stop. (A job
# in the shell's own group could not be stopped at all, its group being orphaned.) Whenever the
# job stops it takes the terminal back, as a shell does, and on the test's word continues the
# job in the foreground ("fg") or the background ("bg"), as the comma-separated first argument
# lists. It marks the n-th stop with a file .stopped-n and waits for the test's .continue-n.
UNDER_JOB_CONTROL = """python3 -c '
import os, signal, sys, time
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
actions = sys.argv[1].split(",")
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    os.tcsetpgrp(0, os.getpgrp())
    with open(".pid", "w") as f:
        f.write(str(os.getpid()))
    os.execvp(sys.argv[2], sys.argv[2:])
stops = 0
while True:
    _, status = os.waitpid(pid, os.WUNTRACED)
    if not os.WIFSTOPPED(status):
        break
    os.tcsetpgrp(0, os.getpgrp())
    stops += 1
    open(".stopped-%d" % stops, "w").close()
    while not os.path.exists(".continue-%d" % stops):
        time.sleep(0.02)
    if actions[stops - 1] == "fg":
        os.tcsetpgrp(0, pid)
    os.kill(pid, signal.SIGCONT)
os.tcsetpgrp(0, os.getpgrp())
sys.exit(os.waitstatus_to_exitcode(status))
' """


def under_job_control(*actions):
    """The command that runs the program under the job-control shell above."""
    return UNDER_JOB_CONTROL + shlex.join([",".join(actions), *COMMAND])


def wait_for(condition, timeout=PATIENCE):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.02)
    return True


def wait_for_pid(scratch):
    if not wait_for(lambda: scratch.exists(".pid") and scratch.read(".pid")):
        raise AssertionError("the run never started")
    return int(scratch.read(".pid"))


def wait_for_state(pid, wanted):
    return wait_for(lambda: process_state(pid) == wanted)


@skip_on_windows("it has no signals, no job control and no POSIX terminal modes")
@needs_tools("tmux")
class SignalsAtATerminal(unittest.TestCase):
    def start(self, sample=False, **how):
        # No sample files: the run takes the error exit and pauses, which gives time to act.
        scratch = Scratch(sample=sample)
        self.addCleanup(scratch.remove)
        run = tmux_screen.TmuxRun(scratch.path, **how)
        self.addCleanup(run.close)
        return scratch, run

    def assertTerminalGivenBack(self, run):
        self.assertEqual(run.recorded(".stty-before"), run.recorded(".stty-after"))
        self.assertTrue(run.cursor_visible())

    def test_each_ending_signal_gives_the_terminal_back(self):
        def end_with(sent):
            _, run = self.start()
            if not run.wait_for_text("Exiting SagMax."):
                raise AssertionError("the error notice never came")
            hidden = not run.cursor_visible()
            os.kill(run.pid(), sent)
            if not run.wait_until_done():
                raise AssertionError("the run did not end")
            return run, hidden

        for sent, outcome in run_concurrently(end_with, ENDING_SIGNALS):
            with self.subTest(signal=signal.Signals(sent).name):
                if isinstance(outcome, Exception):
                    raise outcome
                run, hidden = outcome
                self.assertTrue(hidden, "the cursor is hidden while the run goes on")
                self.assertEqual(run.status(), 128 + sent)
                self.assertLess(run.seconds(), BEFORE_THE_PAUSE_IS_OVER)
                self.assertTerminalGivenBack(run)

    def test_a_file_size_limit_is_an_error_exit_like_any_other(self):
        scratch, run = self.start(sample=True,
                                  command=f"(ulimit -f 0 && exec {shlex.join(COMMAND)})")
        self.assertTrue(run.wait_for_text("Exiting SagMax."))
        self.assertTrue(run.wait_until_done())
        self.assertEqual(run.status(), 1)
        self.assertGreaterEqual(run.seconds(), 4.9)
        self.assertTerminalGivenBack(run)
        # The MONO screen could not be written whole, so no screen was changed.
        self.assertEqual([name for name in os.listdir(scratch.path) if name.startswith("sag")
                          and not name.startswith("sagmax.")], [])

    def test_a_stopped_run_gives_the_terminal_back_and_takes_it_again(self):
        scratch, run = self.start(command=under_job_control("fg"))
        self.assertTrue(run.wait_for_text("Exiting SagMax."))
        pid = wait_for_pid(scratch)
        run_modes = run.terminal_modes()
        self.assertNotEqual(run_modes, run.recorded(".stty-before"))

        os.kill(pid, signal.SIGTSTP)
        self.assertTrue(wait_for(lambda: scratch.exists(".stopped-1")), "the run stops")
        self.assertEqual(process_state(pid), "T")
        self.assertEqual(run.terminal_modes(), run.recorded(".stty-before"))
        self.assertTrue(run.cursor_visible())

        scratch.write(".continue-1", b"")
        self.assertTrue(wait_for_state(pid, "S"), "the run goes on")
        self.assertTrue(wait_for(lambda: run.terminal_modes() == run_modes))
        self.assertTrue(wait_for(lambda: not run.cursor_visible()), "the cursor is hidden again")

        self.assertTrue(run.wait_until_done())
        self.assertEqual(run.status(), 1)
        self.assertTerminalGivenBack(run)

    def test_a_second_break_at_hit_any_key_still_gives_the_terminal_back(self):
        _, run = self.start()
        self.assertTrue(run.wait_for_text("Exiting SagMax."))
        run.send("C-c")
        self.assertTrue(run.wait_for_text("Hit any key to return to system"))
        # The break key once more, where a caller might press it again instead of a key: the
        # handler must still be there, so the run ends its own way and not by the signal.
        run.send("C-c")
        # A run killed by SIGINT takes the script's shell with it, so nothing marks the end.
        self.assertTrue(run.wait_until_done(), "the second break killed the run")
        self.assertEqual(run.status(), 130)
        self.assertTerminalGivenBack(run)

    def start_waiting_for_the_lock(self, *actions):
        """Starts a run under job control that waits for the directory's lock, which the test
        holds until it calls the returned function: a long, steady time in which to stop and
        continue it."""
        scratch, run = self.start(sample=True, command=under_job_control(*actions))
        header = open(scratch.file("sagmax.nfo"), "rb")
        self.addCleanup(header.close)
        fcntl.flock(header, fcntl.LOCK_EX)
        self.assertTrue(run.wait_for_text("Thanks!"))
        return scratch, run, wait_for_pid(scratch), header.close

    def stop(self, scratch, run, stops):
        run.send("C-z")
        self.assertTrue(wait_for(lambda: scratch.exists(f".stopped-{stops}")), "the run stops")

    def test_each_stop_gives_the_terminal_back_and_each_fg_takes_it_again(self):
        scratch, run, pid, release = self.start_waiting_for_the_lock("fg", "fg")
        run_modes = run.terminal_modes()
        self.assertNotEqual(run_modes, run.recorded(".stty-before"))
        for stops in (1, 2):
            with self.subTest(stop=stops):
                self.stop(scratch, run, stops)
                self.assertEqual(run.terminal_modes(), run.recorded(".stty-before"))
                self.assertTrue(run.cursor_visible())
                scratch.write(f".continue-{stops}", b"")
                self.assertTrue(wait_for(lambda: run.terminal_modes() == run_modes),
                                "the run takes its modes again")
                self.assertTrue(wait_for(lambda: not run.cursor_visible()))
        release()
        self.assertTrue(run.wait_until_done())
        self.assertEqual(run.status(), 0)
        self.assertTerminalGivenBack(run)

    def test_a_run_continued_in_the_background_leaves_the_shell_its_modes(self):
        scratch, run, pid, release = self.start_waiting_for_the_lock("bg")
        self.stop(scratch, run, 1)
        scratch.write(".continue-1", b"")
        # The stop handler takes the terminal again, or rightly leaves it, before the run goes
        # back to waiting for the lock: once it sleeps there, a wrong tcsetattr has landed.
        self.assertTrue(wait_for_state(pid, "S"), "the run goes on")
        self.assertEqual(run.terminal_modes(), run.recorded(".stty-before"))
        release()
        self.assertTrue(run.wait_until_done())
        self.assertEqual(run.status(), 0)
        self.assertEqual(run.recorded(".stty-after"), run.recorded(".stty-before"))

    def test_a_run_in_the_background_is_never_stopped_and_leaves_the_modes_alone(self):
        # Job control on, so that "&" puts the run in a process group of its own, away from
        # the terminal; tostop would stop a background job that writes to the terminal.
        scratch, run = self.start(
            before_run="stty tostop; stty -g > .stty-before; set -m",
            command=f"{shlex.join(COMMAND)} & echo $! > .pid; wait $!",
        )
        pid = wait_for_pid(scratch)
        deadline = time.monotonic() + PATIENCE
        states = set()
        while (state := process_state(pid)) is not None and time.monotonic() < deadline:
            states.add(state)
            time.sleep(0.02)
        self.assertNotIn("T", states, "the run was stopped")
        self.assertTrue(run.wait_until_done())
        self.assertEqual(run.status(), 1)
        self.assertEqual(run.recorded(".stty-after"), run.recorded(".stty-before"))


if __name__ == "__main__":
    unittest.main()
