"""The MONO and ANSI screens of a real run, the ANSI one shown on a real terminal (tmux,
80 x 25) and read back cell by cell: it must draw the same picture as the MONO screen,
with its own scattered dots, in the named colours."""

import os
import shlex
import subprocess
import time
import unittest
import uuid

import tmux_screen
from harness import PATIENCE, Scratch, crlf, needs_tools, run_without_terminal

# Where the scattered dots of the star stand, as (line, column).
MONO_DOTS = {(6, 13), (9, 5), (10, 14), (12, 13), (13, 3), (14, 15), (16, 7)}
ANSI_DOTS = {(6, 13), (9, 6), (13, 4), (14, 14), (15, 7)}

TOP_EDGE = "┌" + "─" * 57 + "┐"
BOTTOM_EDGE = "└" + "─" * 57 + "┘"

BRIGHT_BLUE, BRIGHT_GREEN, BRIGHT_RED, BRIGHT_YELLOW, BRIGHT_WHITE = 9, 10, 12, 14, 15
LIGHT_GREY = 7


def screen_rows(data):
    """A screen file as the 25 rows of 80 columns it fills when shown from the top left."""
    lines = data.decode("cp437").split("\r\n")
    rows = [line.ljust(tmux_screen.COLUMNS) for line in lines[: tmux_screen.ROWS]]
    return rows + [" " * tmux_screen.COLUMNS] * (tmux_screen.ROWS - len(rows))


def ansi_picture_from_mono(mono):
    """What the ANSI screen should show: the MONO picture with the dots moved."""
    rows = [list(row) for row in mono]
    for line, column in MONO_DOTS:
        rows[line - 1][column - 1] = " "
    for line, column in ANSI_DOTS:
        rows[line - 1][column - 1] = "."
    return ["".join(row) for row in rows]


def colour_table(name_length):
    """(line, first column, last column, colour, what) for every coloured part."""
    name_end = 9 + name_length
    table = [
        (3, 10, name_end, BRIGHT_YELLOW, "heading name"),
        (3, name_end + 1, name_end + 23, BRIGHT_WHITE, "heading phrase"),
        (9, 18, 76, BRIGHT_BLUE, "top edge"),
        (15, 18, 76, BRIGHT_BLUE, "bottom edge"),
        (10, 20, 74, BRIGHT_GREEN, "text 1"),
        (11, 20, 74, BRIGHT_GREEN, "text 2"),
        (12, 20, 74, BRIGHT_GREEN, "text 3"),
        (14, 52, 74, BRIGHT_RED, "attribution"),
        (11, 6, 7, BRIGHT_WHITE, "left outer ray"),
        (11, 8, 9, BRIGHT_YELLOW, "left inner ray"),
        (11, 10, 10, BRIGHT_WHITE, "star's dot"),
        (11, 11, 12, BRIGHT_YELLOW, "right inner ray"),
        (11, 13, 14, BRIGHT_WHITE, "right outer ray"),
        (18, 1, 80, LIGHT_GREY, "footer"),
    ]
    for line in range(10, 15):
        table.append((line, 18, 18, BRIGHT_BLUE, f"left side on line {line}"))
        table.append((line, 76, 76, BRIGHT_BLUE, f"right side on line {line}"))
    for line in (10, 12):
        table.append((line, 10, 10, BRIGHT_YELLOW, f"star line on text line {line}"))
    for line in (9, 13, 14, 15):
        table.append((line, 10, 10, BRIGHT_WHITE, f"star line on line {line}"))
    return table


def show_on_tmux(directory, name, timeout=PATIENCE):
    """Shows a UTF-8 file with `cat` in a fresh 80 x 25 tmux and returns the captured
    screen once the last line has been drawn."""
    socket = "sagmax-screens-" + uuid.uuid4().hex[:12]
    marker = os.path.join(directory, ".shown")

    def tmux(*arguments):
        return subprocess.run(
            ["tmux", "-u", "-L", socket, "-f", "/dev/null", *arguments],
            check=True, capture_output=True, text=True,
        ).stdout

    tmux("new-session", "-d", "-x", "80", "-y", "25", "-c", directory,
         f"cat {shlex.quote(name)}; touch .shown; sleep 600")
    try:
        tmux("set-option", "-g", "status", "off")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            capture = tmux("capture-pane", "-p", "-e", "-t", "0")
            screen = tmux_screen.Screen(tmux_screen.parse_capture(capture))
            if os.path.exists(marker) and "@PAUSE@" in capture:
                return screen
            time.sleep(0.05)
        raise AssertionError("the ANSI screen was never drawn completely: " + capture)
    finally:
        subprocess.run(["tmux", "-L", socket, "kill-server"], capture_output=True)


@needs_tools("tmux")
class ScreensOnTerminal:
    """Checks shared by every run; a subclass sets up the scratch directory."""

    system_name = "The Lamplight BBS"
    mono_name = "sagmono.asc"
    ansi_name = "sagansi.ans"

    @classmethod
    def prepare(cls, scratch):
        """Changes the sample files before the run."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = Scratch()
        cls.addClassCleanup(cls.scratch.remove)
        cls.prepare(cls.scratch)
        cls.run_status = run_without_terminal(cls.scratch.path).status
        cls.mono = screen_rows(cls.scratch.read(cls.mono_name))
        ansi = cls.scratch.read(cls.ansi_name)
        cls.scratch.write("ansi-utf8.txt", ansi.decode("cp437").encode("utf-8"))
        cls.shown = show_on_tmux(cls.scratch.path, "ansi-utf8.txt")

    def test_run_ends_with_status_0(self):
        self.assertEqual(self.run_status, 0)

    def test_picture_is_the_mono_one_with_its_own_dots(self):
        for line, column in MONO_DOTS:
            self.assertEqual(self.mono[line - 1][column - 1], ".",
                             f"MONO dot on line {line} column {column}")
        want = ansi_picture_from_mono(self.mono)
        for line in range(1, tmux_screen.ROWS + 1):
            self.assertEqual(self.shown.text(line), want[line - 1], f"line {line}")

    def test_parts_stand_in_the_same_columns_as_on_the_mono_screen(self):
        parts = [
            # line, first column, last column, what
            (3, 1, 80, "heading"),
            (11, 6, 14, "star's rays"),
            (18, 1, 80, "footer"),
            (20, 1, 80, "pause token"),
        ]
        parts += [(line, 18, 76, f"box line {line}") for line in range(9, 16)]
        parts += [(line, 10, 10, f"star line on line {line}") for line in range(9, 16)]
        for line, first, last, what in parts:
            length = last - first + 1
            self.assertEqual(self.shown.at(line, first, length),
                             self.mono[line - 1][first - 1 : last], what)

    def test_box_edges_in_columns_18_and_76(self):
        self.assertEqual(self.shown.at(9, 18, 59), TOP_EDGE)
        self.assertEqual(self.shown.at(15, 18, 59), BOTTOM_EDGE)
        for line in range(10, 15):
            self.assertEqual(self.shown.at(line, 18, 1) + self.shown.at(line, 76, 1), "││",
                             f"line {line}")
            self.assertEqual(self.shown.at(line, 19, 1) + self.shown.at(line, 75, 1), "  ",
                             f"line {line}")

    def test_heading_footer_and_pause_token(self):
        self.assertEqual(self.shown.text(3).rstrip(),
                         " " * 9 + self.system_name + " - Maxims for the Heart")
        self.assertEqual(self.shown.text(18).rstrip(),
                         " " * 18 + "SagMax (v 1.1)" + " " * 26 + "From: Quellstrand")
        self.assertEqual(self.shown.text(20).rstrip(), "@PAUSE@")

    def test_scattered_dots(self):
        # Left of the box, below the heading and above the footer, only the star is drawn.
        found = {(line, column)
                 for line in range(4, 18) for column in range(1, 18)
                 if self.shown.at(line, column, 1) == "."}
        self.assertEqual(found, ANSI_DOTS)
        for line in (10, 12, 16):
            self.assertNotIn(".", self.shown.text(line)[:17], f"line {line}")

    def test_colours(self):
        for line, first, last, colour, what in colour_table(len(self.system_name)):
            cells = self.shown.rows[line - 1][first - 1 : last]
            seen = {cell.colour for cell in cells if cell.char != " "}
            drawn = self.mono[line - 1][first - 1 : last].strip() != ""
            self.assertEqual(seen, {colour} if drawn else set(), what)

    def test_star_line_and_rays(self):
        self.assertEqual([self.shown.at(line, 10, 1) for line in range(9, 16)],
                         ["│", "│", "·", "│", "│", "│", "│"])
        self.assertEqual(self.shown.at(11, 6, 9), "──" "──" "·" "──" "──")


class SampleFiles(ScreensOnTerminal, unittest.TestCase):
    """The shipped files as they are: some entry of the 81, picked at random."""


class KnownEntry(ScreensOnTerminal, unittest.TestCase):
    """One entry only, so the text in the box is known."""

    system_name = "Night Owl Board"
    mono_name = "mono.asc"
    ansi_name = "screen.ans"
    text1 = "Look before you leap."
    text2 = "   Measure twice, cut once."
    # 60 characters: only the first 55 fit in the box.
    text3 = ("A stitch in time saves nine. " * 3)[:60]
    attribution = "Old Proverb"

    @classmethod
    def prepare(cls, scratch):
        scratch.write("sagmax.cfg", crlf(cls.system_name, "", cls.mono_name, cls.ansi_name,
                                         " known.rip", "1"))
        scratch.write("sagmax.dat", crlf("1:", cls.text1, cls.text2, cls.text3,
                                         cls.attribution))

    def test_text_fills_columns_20_to_74(self):
        cases = [
            # line, first column, width, text
            (10, 20, 55, self.text1),
            (11, 20, 55, self.text2),
            (12, 20, 55, self.text3[:55]),
            (14, 52, 23, self.attribution),
            (14, 19, 33, ""),
        ]
        for line, first, width, text in cases:
            self.assertEqual(self.shown.at(line, first, width), text.ljust(width),
                             f"line {line} column {first}")


if __name__ == "__main__":
    unittest.main()
