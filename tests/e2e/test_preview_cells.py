"""The ANSI screen on the preview page has the cells the tests' terminal emulator (tmux, 80 x 25)
shows for the same bytes, as the page says them and as a browser (Chromium, headless) draws
them; the page loads nothing and logs no error."""

import json
import unittest

import browser
import tmux_screen
from harness import Scratch, config, crlf, needs_tools, run_without_terminal
from preview_page import Page, preview
from test_screens_on_terminal import show_on_tmux

# PC colour numbers as RGB, the page's palette.
PALETTE = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
           (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
           (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
           (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]

# An entry whose text carries sequences of its own, as a caller's terminal obeys them: a
# blinking word, a colour, a move forward.
FILES = {
    "sagmax.cfg": config(entryCount="1", systemName="Night Owl \xb0\xb1\xb2 Board"),
    "sagmax.dat": crlf("1:", "Plain, then \x1b[5mblinking\x1b[25m and \x1b[36mcyan\x1b[32m text",
                       "\x1b[3Cmoved on \xe1 \xfe \x1b[0mgrey", "\x1b[1;35mbright magenta",
                       "Night Owl"),
}


def distance(a, b):
    return max(abs(x - y) for x, y in zip(a, b))


@needs_tools("tmux")
class AnsiCells(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        ran, looked = Scratch(), Scratch()
        cls.addClassCleanup(ran.remove)
        cls.addClassCleanup(looked.remove)
        for scratch in (ran, looked):
            for name, data in FILES.items():
                scratch.write(name, data)
        run = run_without_terminal(ran.path)
        if run.status != 0:
            raise AssertionError(f"the run failed: {run.stderr!r}")
        ran.write("ansi-utf8.txt", ran.read("sagansi.ans").decode("cp437").encode("utf-8"))
        cls.shown = show_on_tmux(ran.path, "ansi-utf8.txt")
        done = preview(looked.path, "1")
        if done.returncode != 0:
            raise AssertionError(f"the preview failed: {done.stderr!r}")
        looked.write("preview.html", done.stdout)
        cls.page_file = looked.file("preview.html")
        cls.page = Page(done.stdout)

    def terminal_cells(self):
        """(line, column, character, colour) of every cell tmux shows."""
        for line in range(1, tmux_screen.ROWS + 1):
            for column in range(1, tmux_screen.COLUMNS + 1):
                cell = self.shown.rows[line - 1][column - 1]
                yield line, column, cell.char, cell.colour

    def test_the_page_says_the_cells_tmux_shows(self):
        cells = self.page.screens["ansi"]
        for line, column, char, colour in self.terminal_cells():
            mine = cells[line - 1][column - 1]
            if char == " ":
                # tmux gives no colour for a blank cell; only the background shows there.
                self.assertEqual((mine.char, mine.background), (" ", 0), f"{line}:{column}")
            else:
                self.assertEqual((mine.char, mine.colour()), (char, colour), f"{line}:{column}")
        # The fixture reaches what it is for: a blinking cell, and a cell moved by the entry.
        self.assertTrue(any(colour & 16 for *_, colour in self.terminal_cells()))
        self.assertEqual(self.page.at("ansi", 11, 20, 12), "   moved on ")

    @needs_tools("chromium")
    def test_chromium_draws_the_cells_in_their_colours(self):
        # With less motion asked for, blinking text stands still and shows.
        page = browser.load(self.page_file, 900, 1400, reduced_motion=True, expression=(
            "JSON.stringify(document.getElementById('ansi').getBoundingClientRect())"))
        self.assertEqual(page.errors, [])
        self.assertEqual([url for url in page.requests if not url.startswith("file://")], [])
        self.assertEqual(len(page.requests), 1, page.requests)
        box = json.loads(page.value)
        self.assertEqual((box["width"], box["height"]), (800, 500))
        image = browser.read_png(page.png)
        left, top = int(box["x"]), int(box["y"])
        for line, column, char, colour in self.terminal_cells():
            x0, y0 = left + (column - 1) * 10, top + (line - 1) * 20
            pixels = [image.pixel(x, y) for y in range(y0 + 1, y0 + 19)
                      for x in range(x0 + 1, x0 + 9)]
            black = PALETTE[0]
            if char == " ":
                # Only a faint edge of a line glyph above or below may reach in.
                self.assertTrue(all(distance(p, black) < 80 for p in pixels),
                                f"{line}:{column} blank")
                continue
            # The glyph's strongest pixel is its colour; antialiasing only blends it with black.
            strongest = max(pixels, key=lambda p: distance(p, black))
            self.assertLess(distance(strongest, PALETTE[colour & 15]), 40,
                            f"{line}:{column} {char!r} drawn in {strongest}")

    @needs_tools("chromium")
    def test_blinking_text_blinks_unless_less_motion_is_asked_for(self):
        expression = ("JSON.stringify([...document.querySelectorAll('#ansi i')].filter(cell =>"
                      " cell.textContent == 'b').map(cell => getComputedStyle(cell)"
                      ".animationName))")
        for reduced, want in ((False, "k"), (True, "none")):
            with self.subTest(reduced_motion=reduced):
                page = browser.load(self.page_file, 900, 1400, reduced_motion=reduced,
                                    expression=expression)
                # The first "b" on the screen is the one of "blinking".
                self.assertEqual(json.loads(page.value)[0], want)
                self.assertEqual(page.errors, [])


if __name__ == "__main__":
    unittest.main()
