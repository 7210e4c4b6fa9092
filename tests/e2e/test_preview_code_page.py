"""sagmax --preview --code-page 866: a Cyrillic board's preview shows its entry's letters as its
callers see them, in a real browser (Chromium, headless): the MONO and ANSI cells hold the
Cyrillic letters, and the RIP text window draws each with the glyph of console-setup's Cyrillic
font, not with code page 437's glyph of the same byte."""

import gzip
import json
import os
import struct
import unittest

import browser
from harness import IN_CI, Scratch, config, crlf, needs_tools
from preview_page import Page, preview

TEXT = "Любовь оказала услугу"
NAME = "Пушкин"
FONT = "/usr/share/consolefonts/CyrSlav-VGA14.psf.gz"
# The shipped header's text window (|w0B081W0I02): from column 11, row 8, in the 8 x 14 font;
# the body writes the first text line in its row 1, bright green on black.
WINDOW_COLUMN, WINDOW_ROW, CELL_WIDTH, CELL_HEIGHT = 11, 8, 8, 14
BRIGHT_GREEN, BLACK = (0x55, 0xFF, 0x55), (0x00, 0x00, 0x00)
WIDTH, HEIGHT = 1400, 3000


def glyphs_of(path):
    """Each character a PSF 1 font lists, with the rows of the glyph it is listed under."""
    with gzip.open(path) as f:
        data = f.read()
    mode, height = data[2], data[3]
    count = 512 if mode & 1 else 256
    table = data[4 + count * height:]
    found, glyph = {}, 0
    for (value,) in struct.iter_unpack("<H", table[:len(table) // 2 * 2]):
        if glyph >= count:
            break
        if value == 0xFFFF:
            glyph += 1
        elif value != 0xFFFE:
            found.setdefault(chr(value), data[4 + glyph * height:4 + (glyph + 1) * height])
    return found


@needs_tools("chromium")
class CyrillicBoardsPreview(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        scratch = Scratch()
        cls.addClassCleanup(scratch.remove)
        scratch.write("sagmax.cfg", config(entryCount="1"))
        scratch.write("sagmax.dat", crlf("1:", TEXT.encode("cp866").decode("latin-1"), "", "",
                                         NAME.encode("cp866").decode("latin-1")))
        done = preview(scratch.path, "1", "--code-page", "866")
        if done.returncode != 0:
            raise AssertionError(f"the preview failed: {done.stderr!r}")
        cls.page = Page(done.stdout)
        cls.page_file = scratch.file("preview.html")
        scratch.write("preview.html", done.stdout)

    def cells_of(self, screen):
        """(row, column, letter) of the text's first letters on a screen, found in the page."""
        for row, cells in enumerate(self.page.screens[screen]):
            line = "".join(cell.char for cell in cells)
            at = line.find(TEXT)
            if at >= 0:
                return [(row, at + k, TEXT[k]) for k in (0, 1, 7, 8)]
        raise AssertionError(f"{TEXT!r} on no row of the {screen} screen")

    def test_chromium_shows_the_cyrillic_letters_in_the_text_screens(self):
        for screen in ("mono", "ansi"):
            with self.subTest(screen):
                chosen = self.cells_of(screen)
                expression = "JSON.stringify([" + ",".join(
                    f"document.querySelectorAll('#{screen} > div')[{row}]"
                    f".children[{column}].textContent" for row, column, _ in chosen) + "])"
                page = browser.load(self.page_file, 900, 1400, expression=expression)
                self.assertEqual(page.errors, [])
                self.assertEqual(json.loads(page.value), [letter for *_, letter in chosen])

    def test_chromium_draws_the_rip_text_window_in_the_cyrillic_glyphs(self):
        if not os.path.exists(FONT):
            if IN_CI:
                self.fail(f"{FONT} not installed; scripts/install-deps.sh installs it")
            self.skipTest(f"{FONT} not installed (package console-setup-linux)")
        glyphs = glyphs_of(FONT)
        page = browser.load(self.page_file, WIDTH, HEIGHT, expression=(
            "JSON.stringify(document.querySelector('#rip svg').getBoundingClientRect())"))
        self.assertEqual(page.errors, [])
        image = browser.read_png(page.png)
        box = json.loads(page.value)
        self.assertEqual((box["width"], box["height"]), (640, 350))
        left, top = int(box["x"]), int(box["y"])
        for k in (0, 1, 2, 7, 8):
            letter = TEXT[k]
            x0 = left + (WINDOW_COLUMN + k) * CELL_WIDTH
            y0 = top + (WINDOW_ROW + 1) * CELL_HEIGHT
            drawn = [[image.pixel(x0 + x, y0 + y) for x in range(CELL_WIDTH)]
                     for y in range(CELL_HEIGHT)]
            want = [[BRIGHT_GREEN if glyphs[letter][y] >> (7 - x) & 1 else BLACK
                     for x in range(CELL_WIDTH)] for y in range(CELL_HEIGHT)]
            self.assertEqual(drawn, want, f"{letter!r} in column {k}")


if __name__ == "__main__":
    unittest.main()
