"""The operator console on a real terminal: banner, error notice, pause, break, and the
terminal given back afterwards."""

import os
import signal
import time
import unittest

import tmux_screen
from harness import (BEFORE_THE_PAUSE_IS_OVER, PATIENCE, Scratch, needs_tools, skip_on_windows,
                     waits_in)

BANNER = [
    # row, column, colour, text
    (1, 18, 15, "SageMaximsForTomorrow   (v 1.1)       Mar. 21, 1994"),
    (3, 18, 7, " From: Quellstrand           (555) 555-0142  (BBS)"),
    (17, 24, 13, "If you find"),
    (17, 36, 15, "SageMaximsForTomorrow"),
    (17, 58, 13, "useful,"),
    (20, 58, 11, "Thanks!"),
]


@skip_on_windows("tmux is a Unix terminal, and Wine's console drawn on one is no Windows "
                 "console: it neither shows every row nor passes keys on as console events")
@needs_tools("tmux")
class ConsoleTestCase(unittest.TestCase):
    sample = False

    def start(self, before_run=""):
        self.scratch = Scratch(sample=self.sample)
        self.addCleanup(self.scratch.remove)
        run = tmux_screen.TmuxRun(self.scratch.path, before_run)
        self.addCleanup(run.close)
        return run

    def assertPlaced(self, screen, row, column, colour, text):
        self.assertEqual(screen.at(row, column, len(text)), text, f"row {row} column {column}")
        self.assertEqual(screen.colours(row, column, len(text)), {colour},
                         f"colour of {text!r} on row {row}")

    def assertTerminalGivenBack(self, run):
        self.assertEqual(run.recorded(".stty-before"), run.recorded(".stty-after"))
        self.assertTrue(run.cursor_visible())


class ErrorExitOnATerminal(ConsoleTestCase):
    def test_banner_then_blinking_notice_then_five_seconds(self):
        run = self.start()
        self.assertTrue(run.wait_for_text("Exiting SagMax."))
        screen = run.screen()
        for row, column, colour, text in BANNER:
            self.assertPlaced(screen, row, column, colour, text)
        self.assertEqual(screen.colours(5, 18, 50), {10})
        self.assertPlaced(screen, 10, 33, 12 + 16, "ERROR:")
        self.assertPlaced(screen, 10, 40, 11, "Exiting SagMax.")
        self.assertEqual(screen.text(10).strip(), "ERROR: Exiting SagMax.")
        for row in (2, 4, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 18, 19, 21, 22, 23, 24, 25):
            self.assertEqual(screen.text(row).strip(), "", f"row {row}")
        self.assertFalse(run.cursor_visible(), "the cursor is hidden during the run")

        self.assertTrue(run.wait_until_done())
        self.assertEqual(run.status(), 1)
        self.assertGreaterEqual(run.seconds(), 4.9)
        self.assertLess(run.seconds(), 8.0)
        self.assertTerminalGivenBack(run)
        # The last screen stays; nothing is cleared at the end.
        self.assertEqual(run.screen().at(10, 33, 22), "ERROR: Exiting SagMax.")

    def test_a_key_ends_the_pause_and_stays_unread(self):
        run = self.start()
        self.assertTrue(run.wait_for_text("Exiting SagMax."))
        run.send("x")
        self.assertTrue(run.wait_until_done())
        self.assertLess(run.seconds(), BEFORE_THE_PAUSE_IS_OVER)
        self.assertEqual(run.status(), 1)
        self.assertEqual(run.recorded(".leftover"), "x")
        self.assertTerminalGivenBack(run)

    def test_a_key_typed_before_the_pause_does_not_end_it(self):
        # The script starts the run only once the key is in the terminal's input, which the
        # terminal's echo of it on the empty screen shows.
        run = self.start(before_run="until [ -e .typed ]; do sleep 0.02; done")
        run.send("k")
        self.assertTrue(run.wait_for_text("k"), "the key never reached the terminal")
        self.scratch.write(".typed", b"")
        self.assertTrue(run.wait_until_done())
        self.assertGreaterEqual(run.seconds(), 4.9)
        self.assertEqual(run.status(), 1)
        self.assertEqual(run.recorded(".leftover"), "k")


class BreakOnATerminal(ConsoleTestCase):
    def test_interrupt_key_during_the_pause_shows_the_break_and_waits_for_a_key(self):
        run = self.start()
        self.assertTrue(run.wait_for_text("Exiting SagMax."))
        run.send("C-c")
        self.assertTrue(run.wait_for_text("Hit any key to return to system"))
        screen = run.screen()
        texts = [screen.text(row) for row in range(1, 26)]
        self.assertTrue(any(line.startswith("*Break*") for line in texts), texts)
        # It waits for a key without end: asleep in a read of the terminal, not in a timed
        # sleep such as the pause's.
        pid = run.pid()
        self.assertIsNotNone(pid)
        deadline = time.monotonic() + PATIENCE
        while waits_in(pid) not in ("wait_woken", None) and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertEqual(waits_in(pid), "wait_woken", "it waits for a key")
        self.assertFalse(os.path.exists(self.scratch.file(".done")), "it waits for a key")
        run.send("y")
        self.assertTrue(run.wait_until_done())
        self.assertEqual(run.status(), 130)
        self.assertTerminalGivenBack(run)

    def test_termination_gives_the_terminal_back_at_once(self):
        for sent, status in ((signal.SIGTERM, 143), (signal.SIGHUP, 129)):
            with self.subTest(signal=sent.name):
                run = self.start()
                self.assertTrue(run.wait_for_text("Exiting SagMax."))
                pid = run.pid()
                self.assertIsNotNone(pid)
                os.kill(pid, sent)
                self.assertTrue(run.wait_until_done())
                self.assertEqual(run.status(), status)
                self.assertLess(run.seconds(), BEFORE_THE_PAUSE_IS_OVER)
                self.assertTerminalGivenBack(run)


class GoodRunOnATerminal(ConsoleTestCase):
    sample = True

    def test_status_lines_after_the_screens_and_blanked_rows(self):
        run = self.start()
        self.assertTrue(run.wait_until_done())
        self.assertEqual(run.status(), 0)
        screen = run.screen()
        for row, column, colour, text in BANNER[:2]:
            self.assertPlaced(screen, row, column, colour, text)
        self.assertPlaced(screen, 10, 34, 7, "Creating MONO screen.")
        self.assertPlaced(screen, 11, 34, 12, "Creating ANSI screen.")
        self.assertPlaced(screen, 12, 34, 9, "Creating RIP  screen.")
        self.assertPlaced(screen, 17, 24, 13, "If you find")
        self.assertPlaced(screen, 20, 58, 11, "Thanks!")
        for row in range(14, 21):
            self.assertEqual(screen.at(row, 1, 16).strip(), "", f"row {row}")
        self.assertTerminalGivenBack(run)
        self.assertTrue(self.scratch.exists("sagrip.rip"))


if __name__ == "__main__":
    unittest.main()
