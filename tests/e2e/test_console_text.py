"""The reports' text as the operator reads it: on a terminal (a Windows console under Wine) the
characters themselves, so "Café" shows as Café; into a file the same bytes on every system."""

import os
import shlex
import subprocess
import tempfile
import unittest

import tmux_screen
from harness import (COMMAND, ScratchTestCase, config, needs_tools, on_windows, run_program)

NAME = "Café BBS"
SCREEN = "Café.asc"
SHOWN = f'MONO screen "{SCREEN}", in the folder ".", which exists and is writable'


class ReportTestCase(ScratchTestCase):
    def setUp(self):
        super().setUp()
        lines = config().split(b"\r\n")
        lines[0] = NAME.encode()
        lines[2] = SCREEN.encode()
        self.scratch.write("sagmax.cfg", b"\r\n".join(lines))


class IntoAFile(ReportTestCase):
    def test_the_bytes_are_the_reports_own_utf8(self):
        # A file, not a pipe: Wine's services may keep a pipe of the first program open.
        with tempfile.TemporaryFile() as output:
            done = run_program([*COMMAND, "--check"], cwd=self.scratch.path, stdout=output,
                               stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, timeout=60)
            output.seek(0)
            report = output.read()
        self.assertEqual(done.returncode, 0, report)
        self.assertIn(("sagmax.cfg:3: " + SHOWN + "\n").encode(), report)
        # The advice is what a sysop of this system can do.
        warning = next(line for line in report.split(b"\n") if line.startswith(b"sagmax.cfg:1: w"))
        if on_windows():
            self.assertIn(b"run sagmax --import", warning)
            self.assertNotIn(b"iconv", warning)
        else:
            self.assertIn(b"(iconv -f UTF-8 -t CP437//TRANSLIT)", warning)


REFERENCE = os.environ.get("SAGMAX_REFERENCE_BIN", "")


@unittest.skipUnless(on_windows() and REFERENCE, "needs the Windows build and a native one")
class TheSameBytesAsLinux(ScratchTestCase):
    def test_a_report_into_a_file_is_the_native_builds_byte_for_byte(self):
        lines = config().split(b"\r\n")
        lines[2] = SCREEN.encode()
        self.scratch.write("sagmax.cfg", b"\r\n".join(lines))
        reports = []
        for program in (COMMAND, (REFERENCE,)):
            with tempfile.TemporaryFile() as output:
                done = run_program([*program, "--check"], cwd=self.scratch.path, stdout=output,
                                   stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                                   timeout=60)
                output.seek(0)
                reports.append(output.read())
            self.assertEqual(done.returncode, 0, reports[-1])
        self.assertIn(SCREEN.encode(), reports[0])
        self.assertEqual(reports[0], reports[1])


@needs_tools("tmux")
class OnATerminal(ReportTestCase):
    def test_the_characters_show(self):
        run = tmux_screen.TmuxRun(self.scratch.path, before_run="export LANG=C.UTF-8",
                                  command=shlex.join([*COMMAND, "--check"]))
        self.addCleanup(run.close)
        self.assertTrue(run.wait_until_done(timeout=60))
        self.assertEqual(run.status(), 0)
        # The terminal is 80 columns wide: the line goes on in the next row.
        shown = f'sagmax.cfg:3: MONO screen "{SCREEN}", in the folder'
        screen = run.screen()
        rows = [screen.text(row) for row in range(1, tmux_screen.ROWS + 1)]
        self.assertTrue(any(row.startswith(shown) for row in rows), "\n".join(rows))


if __name__ == "__main__":
    unittest.main()
