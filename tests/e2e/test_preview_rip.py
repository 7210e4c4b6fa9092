"""The preview's RIP picture in a real browser: at chosen pixels of the screenshot, the colour
that the shipped header's commands and the body's text give there.

The expected colours come from a small reading of data/sagmax.nfo here, of only the commands
concerned, not from the program's SVG.
"""

import os
import subprocess
import unittest

import browser
from harness import COMMAND, DATA, Scratch, needs_tools, run_program

# The EGA palette by colour number.
PALETTE = (
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
)
BLACK = PALETTE[0]
# The body writes its text lines after ESC [1;32m and the attribution after ESC [1;31m.
BRIGHT_GREEN, BRIGHT_RED = PALETTE[10], PALETTE[12]
# Text window font sizes: cell width and height.
CELLS = {0: (8, 8), 1: (7, 8), 2: (8, 14), 3: (7, 14), 4: (16, 14)}

WIDTH, HEIGHT = 1400, 3000


def number(digits):
    return int(digits, 36)


def numbers(arguments, count):
    return [number(arguments[i:i + 2]) for i in range(0, 2 * count, 2)]


class Header:
    """The first bar, rectangle, filled polygon, circle and text window of the header, each with
    the drawing colour, fill colour and line thickness in force where it stands."""

    def __init__(self, path):
        with open(path, "rb") as f:
            lines = f.read().decode("latin-1").split("\r\n")
        colour = fill = 15
        thickness = 1
        self.first = {}
        for line in lines:
            if not line.startswith("!|"):
                continue
            # The shipped header needs neither escapes nor continuations.
            for command in line[2:].split("|"):
                letter, arguments = command[:1], command[1:]
                if letter == "c":
                    colour = number(arguments)
                elif letter == "S":
                    fill = number(arguments[2:4])
                elif letter == "=":
                    thickness = number(arguments[6:8])
                elif letter in "BRpCw" and letter not in self.first:
                    self.first[letter] = (arguments, colour, fill, thickness)


def locate_picture(image, outer):
    """The screenshot's top-left pixel of the picture: where a row of 640 pixels of the outer
    bar's colour starts, the bar covering the whole screen."""
    for y in range(image.height):
        run = 0
        for x in range(image.width):
            run = run + 1 if image.pixel(x, y) == outer else 0
            if run == 640:
                return x - 639, y
    raise AssertionError("no row of the outer bar's colour in the screenshot")


@needs_tools("chromium")
class RipPictureInTheBrowser(unittest.TestCase):
    """One page of the sample files' entry 1, loaded once for all the checks."""

    @classmethod
    def setUpClass(cls):
        cls.header = Header(os.path.join(DATA, "sagmax.nfo"))
        scratch = Scratch()
        cls.addClassCleanup(scratch.remove)
        done = run_program([*COMMAND, "--preview", "1"], cwd=scratch.path,
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        if done.returncode != 0:
            raise AssertionError(f"sagmax --preview 1 ended with {done.returncode}: {done.stderr}")
        page_path = scratch.file("preview.html")
        with open(page_path, "wb") as f:
            f.write(done.stdout)
        page = browser.load(page_path, WIDTH, HEIGHT)
        cls.errors = page.errors
        cls.image = browser.read_png(page.png)
        bar_arguments, _, bar_fill, _ = cls.header.first["B"]
        if numbers(bar_arguments, 4) != [0, 0, 639, 349]:
            raise AssertionError("the header's first bar no longer covers the screen")
        cls.outer = PALETTE[bar_fill]
        cls.left, cls.top = locate_picture(cls.image, cls.outer)

    def test_page_has_no_console_error(self):
        self.assertEqual(self.errors, [])

    def colour(self, x, y):
        return self.image.pixel(self.left + x, self.top + y)

    def test_outer_bar_covers_the_screen_to_its_corners(self):
        for x, y in ((2, 2), (637, 2), (2, 347), (637, 347), (639, 349)):
            self.assertEqual(self.colour(x, y), self.outer, (x, y))

    def test_rectangle_edge_is_drawn_in_its_colour_and_thickness(self):
        arguments, colour, _, thickness = self.header.first["R"]
        x0, y0, x1, y1 = numbers(arguments, 4)
        middle = (y0 + y1) // 2
        reach = thickness // 2
        for x in range(x0 - reach, x0 + reach + 1):
            self.assertEqual(self.colour(x, middle), PALETTE[colour], (x, middle))
        self.assertEqual(self.colour(x0 - reach - 1, middle), self.outer)
        self.assertEqual(self.colour(x1 + reach, (y0 + y1) // 2), PALETTE[colour])
        self.assertEqual(self.colour((x0 + x1) // 2, y1), PALETTE[colour])

    def test_star_is_filled_in_the_fill_colour(self):
        arguments, _, fill, _ = self.header.first["p"]
        count = number(arguments[:2])
        points = numbers(arguments[2:], 2 * count)
        xs, ys = points[0::2], points[1::2]
        # The middle of the star's points lies inside the star.
        centre = (sum(xs) // count, sum(ys) // count)
        self.assertEqual(self.colour(*centre), PALETTE[fill], centre)

    def test_circle_is_outlined_in_the_drawing_colour(self):
        arguments, colour, _, _ = self.header.first["C"]
        x, y, radius = numbers(arguments, 3)
        for point in ((x + radius, y), (x - radius, y), (x, y + radius), (x, y - radius)):
            self.assertEqual(self.colour(*point), PALETTE[colour], point)
        self.assertNotEqual(self.colour(x, y), PALETTE[colour])

    def text_band(self, row, columns):
        """Every colour in a text row of the window, over its first columns."""
        arguments = self.header.first["w"][0]
        column0, row0 = numbers(arguments, 2)
        width, height = CELLS[number(arguments[9])]
        top = (row0 + row) * height
        return {self.colour(x, y)
                for y in range(top, top + height)
                for x in range(column0 * width, (column0 + columns) * width)}

    def test_text_window_background_is_black_where_no_text_stands(self):
        arguments = self.header.first["w"][0]
        column0, row0, column1, row1 = numbers(arguments, 4)
        width, height = CELLS[number(arguments[9])]
        # The last row and last column of the window: the body writes nothing there.
        for x, y in ((column1 * width + width // 2, row1 * height + height // 2),
                     (column0 * width, row1 * height + height - 1),
                     (column1 * width + width - 1, row0 * height)):
            self.assertEqual(self.colour(x, y), BLACK, (x, y))

    def test_text_lines_have_their_colours(self):
        # Row 0 is where the body's clearing leaves the cursor; the first text line is row 1,
        # the attribution row 5 from column 32.
        self.assertEqual(self.text_band(1, 55), {BLACK, BRIGHT_GREEN})
        self.assertEqual(self.text_band(5, 55), {BLACK, BRIGHT_RED})
        self.assertEqual(self.text_band(0, 55), {BLACK})


if __name__ == "__main__":
    unittest.main()
