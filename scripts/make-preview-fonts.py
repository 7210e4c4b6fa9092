#!/usr/bin/env python3
"""Writes src/preview/bitmap_font_data.cc, the preview's bitmap fonts, from Debian's console fonts.

    scripts/make-preview-fonts.py [FONT_DIR [OUTPUT]]

FONT_DIR defaults to /usr/share/consolefonts (package console-setup-linux), OUTPUT to the
committed file. Uni2-VGA8 and FullGreek-VGA8 give the 8 x 8 glyphs, Uni2-VGA14 and
FullGreek-VGA14 the 8 x 14 ones. They are PSF 1 files of 512 glyphs with a Unicode table, so
each code-page-437 byte's glyph is found through the character the byte shows as, as
src/text/code_page_437.cc has it (the program's one table of the code page). The output holds
glyphs only, indexed by byte, and is committed, so neither the build nor the Windows build
needs the font package.

The other code pages' letters and signs (850, 852, 865, 866, as src/text/code_page.cc has
them) that code page 437 lacks follow, one row each, sorted by character, with both sizes'
glyphs: from Uni2, FullGreek and console-setup's Cyrillic font CyrSlav, the glyph drawn for the
character when one is, else a glyph that stands in for it (Cyrillic A is drawn as Latin A),
the Cyrillic font's first.

A font's table lists under a glyph first the character it was drawn for, then the characters
it stands in for: Uni2 draws the double box lines with the single ones, and its 8-row font
Omega with a box corner. So a byte takes the glyph drawn for its character, from Uni2 when it
has one and from FullGreek (whose box lines are all there) when not. A few characters are drawn
for in neither. Those drawn here by hand stand in for them in the 8 x 8 font, as they do for
the few Greek letters that both 8-row fonts draw with another character's glyph; a character
missing from both 8 x 14 fonts takes its 8 x 8 glyph, set in rows 3 to 10 where the 14-row
glyphs' small letters stand.
"""
import gzip
import os
import re
import struct
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# What each byte shows as. The control bytes and 7F show the PC's graphic characters: the text
# window of a RIP terminal draws them, it does not act on them (except those it interprets).
LOW = [0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
       0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
       0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC]


def read_upper_half():
    """Bytes 80 to FF as the program's own code-page table has them, so the glyph of each byte
    is the one of the character the program takes that byte for."""
    path = os.path.join(REPO, "src", "text", "code_page_437.cc")
    with open(path, encoding="utf-8") as f:
        source = f.read()
    table = re.search(r"kUpperHalf\{(.*?)\};", source, re.S)
    values = re.findall(r"0x([0-9A-Fa-f]{4})", table.group(1)) if table else []
    if len(values) != 128:
        sys.exit(f"{path}: expected the 128 characters of bytes 80 to FF, found {len(values)}")
    return [int(value, 16) for value in values]


UPPER = read_upper_half()


def read_other_code_pages():
    """The characters of bytes 80 to FF of the other code pages, from src/text/code_page.cc."""
    path = os.path.join(REPO, "src", "text", "code_page.cc")
    with open(path, encoding="utf-8") as f:
        source = f.read()
    characters = set()
    for page in OTHER_CODE_PAGES:
        table = re.search(r"kUpperHalf" + page + r"\{(.*?)\};", source, re.S)
        values = re.findall(r"0x([0-9A-Fa-f]{4})", table.group(1)) if table else []
        if len(values) != 128:
            sys.exit(f"{path}: expected 128 characters for code page {page}, found {len(values)}")
        characters.update(int(value, 16) for value in values)
    return characters


OTHER_CODE_PAGES = ("850", "852", "865", "866")


def character_of(byte):
    if byte < 0x20:
        return LOW[byte]
    if byte == 0x7F:
        return 0x2302
    if byte < 0x80:
        return byte
    return UPPER[byte - 0x80]


# The characters whose glyph is blank. Any other that a font leaves blank (Uni2's 14-row
# pilcrow) is taken as missing from it.
BLANK = {0x0020, 0x00A0}

# The fonts draw the PC's pointers under the names of their neighbours.
ALIASES = {0x25BA: 0x25B6, 0x25C4: 0x25C0}

# Where each size's glyphs come from, the first font that has a character's glyph giving it.
FAMILIES = ("Uni2", "FullGreek")
# And those of the other code pages' characters.
OTHER_FAMILIES = ("Uni2", "FullGreek", "CyrSlav")

# Our own 8 x 8 drawings: of the characters the console fonts lack, and of the Greek letters
# that both 8-row fonts draw with another character's glyph (alpha as sharp s, Gamma as a box
# tee, Theta and Omega as box corners, phi as the division sign).
DRAWN = {
    0x03B1: ["........", "........", ".###.##.", "##.###..", "##..#...", "##.###..", ".###.##.",
             "........"],  # alpha
    0x0393: ["######..", "##..##..", "##......", "##......", "##......", "##......", "##......",
             "........"],  # Gamma
    0x0398: ["..###...", ".##.##..", "##...##.", "#######.", "##...##.", ".##.##..", "..###...",
             "........"],  # Theta
    0x03A9: ["..###...", ".##.##..", "##...##.", "##...##.", ".##.##..", ".##.##..", "###.###.",
             "........"],  # Omega
    0x03C6: ["......##", ".....##.", ".######.", "##.##.##", "##.##.##", ".######.", ".##.....",
             "##......"],  # phi
    0x20A7: ["###.....", "#..#....", "#..#.#..", "###.###.", "#....#..", "#....#.#", "#.....#.",
             "........"],  # Pt, the peseta sign
    0x2310: ["........", "........", "........", "#######.", "#.......", "#.......", "........",
             "........"],  # reversed not sign
    0x221E: ["........", "........", ".##.##..", "#..#..#.", "#..#..#.", ".##.##..", "........",
             "........"],  # infinity
    0x2229: ["........", "..###...", ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#..",
             "........"],  # intersection
    0x2261: ["........", "######..", "........", "######..", "........", "######..", "........",
             "........"],  # identical to
    0x2017: ["........", "........", "........", "........", "........", "########", "........",
             "########"],  # double low line, of code page 850
}


def read_psf1(path):
    with gzip.open(path) as f:
        data = f.read()
    if data[:2] != b"\x36\x04":
        sys.exit(f"{path}: not a PSF 1 font")
    mode, height = data[2], data[3]
    count = 512 if mode & 1 else 256
    if not mode & 2:
        sys.exit(f"{path}: the font has no Unicode table")
    glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
    table = data[4 + count * height:]
    by_character = {}
    standing_in = {}
    listed = [0] * count
    offset, glyph = 0, 0
    while glyph < count:
        (value,) = struct.unpack_from("<H", table, offset)
        offset += 2
        if value == 0xFFFF:
            glyph += 1
        elif value == 0xFFFE:
            # A sequence of characters drawn as one glyph: not a single character's glyph.
            while struct.unpack_from("<H", table, offset)[0] != 0xFFFF:
                offset += 2
        elif listed[glyph] == 0:
            # Only the first character listed is the one the glyph was drawn for.
            by_character.setdefault(value, glyphs[glyph])
            listed[glyph] = 1
        else:
            standing_in.setdefault(value, glyphs[glyph])
    return height, by_character, standing_in


def drawn(character):
    return bytes(int(row.replace(".", "0").replace("#", "1"), 2) for row in DRAWN[character])


def own_glyph(fonts, character):
    """The glyph drawn for character in the first of the fonts that has one."""
    for by_character in fonts:
        for name in (character, ALIASES.get(character)):
            glyph = by_character.get(name)
            if glyph is not None and (any(glyph) or character in BLANK):
                return glyph
    return None


def other_glyphs(height, fonts):
    """Each other code page's character that 437 lacks, with its glyph: the one drawn for it in
    the first font that has one, else one that stands in for it, else ours (at 14 rows, set in
    rows 3 to 10)."""
    # The control bytes' pictures (a pilcrow at 14) are no characters of code page 437 to the
    # program, which takes those bytes for controls: another code page's pilcrow needs a row.
    in_437 = {character_of(byte) for byte in range(0x20, 0x7F)} | set(UPPER)
    rows = {}
    for character in sorted(read_other_code_pages() - in_437):
        glyph = own_glyph([drawn_for for drawn_for, _ in fonts], character)
        if glyph is None:
            # The last font's stand-in first: the Cyrillic font's Latin-looking letters match
            # its own Cyrillic ones.
            glyph = own_glyph([standing_in for _, standing_in in reversed(fonts)], character)
        if glyph is None and character in DRAWN:
            glyph = drawn(character) if height == 8 else bytes(3) + drawn(character) + bytes(3)
        if glyph is None:
            sys.exit(f"U+{character:04X}: in none of {', '.join(OTHER_FAMILIES)} at {height} rows")
        rows[character] = glyph
    return rows


def glyph_table(height, fonts, eight):
    rows, substituted = [], []
    for byte in range(256):
        character = character_of(byte)
        glyph = own_glyph(fonts, character)
        if character == 0:
            rows.append(bytes(height))  # NUL shows as a blank cell
        elif height == 8 and character in DRAWN:
            rows.append(drawn(character))
            substituted.append(byte)
        elif glyph is not None:
            rows.append(glyph)
        elif height == 8:
            rows.append(drawn(character))
            substituted.append(byte)
        else:
            rows.append(bytes(3) + eight[byte] + bytes(height - 11))
            substituted.append(byte)
    return rows, substituted


def c_rows(table):
    lines = []
    for byte, rows in enumerate(table):
        lines.append("    {{" + ", ".join(f"0x{r:02X}" for r in rows) + f"}}}},  // {byte:02X}")
    return "\n".join(lines)


HEADER = """\
// Generated by scripts/make-preview-fonts.py from Debian's console fonts Uni2-VGA8,
// Uni2-VGA14, FullGreek-VGA8, FullGreek-VGA14, CyrSlav-VGA8 and CyrSlav-VGA14 (package
// console-setup-linux); do not edit by hand.
//
// Licence of the fonts, from the package's copyright file: "All console fonts are public domain
// by nature." The VGA fonts' source, u_vga16.bdf, carries this notice:
//
//   Copyright (C) 2000, 2001 by Dmitry Bolkhovityanov.  All Rights Reserved.
//
//   Permission is hereby granted, free of charge, to any person obtaining a copy of this
//   software and associated documentation files (the "Software"), to deal in the Software
//   without restriction, including without limitation the rights to use, copy, modify, merge,
//   publish, distribute, sublicense, and/or sell copies of the Software, and to permit persons
//   to whom the Software is furnished to do so, subject to the following conditions:
//
//   The above copyright notice and this permission notice shall be included in all copies or
//   substantial portions of the Software.
//
//   THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED,
//   INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR
//   PURPOSE AND NONINFRINGEMENT.  IN NO EVENT SHALL THE XFREE86 PROJECT BE LIABLE FOR ANY
//   CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE,
//   ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN
//   THE SOFTWARE.
//
//   Except as contained in this notice, the name of Dmitry Bolkhovityanov shall not be used in
//   advertising or otherwise to promote the sale, use or other dealings in this Software
//   without prior written authorization from the Dmitry Bolkhovityanov.
//
// Bytes drawn by hand for the 8 x 8 font: {drawn8}.
// Bytes that take their 8 x 8 glyph in the 8 x 14 font: {drawn14}.

#include "preview/bitmap_font_data.h"

#include <iterator>

namespace sagmax {
"""


def main():
    font_dir = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/consolefonts"
    fonts, others = {}, {}
    for height in (8, 14):
        for family in OTHER_FAMILIES:
            got, by_character, standing_in = read_psf1(
                os.path.join(font_dir, f"{family}-VGA{height}.psf.gz"))
            if got != height:
                sys.exit(f"{family}-VGA{height}: glyphs {got} rows high")
            if family in FAMILIES:
                fonts.setdefault(height, []).append(by_character)
            others.setdefault(height, []).append((by_character, standing_in))
    eight, drawn8 = glyph_table(8, fonts[8], None)
    fourteen, drawn14 = glyph_table(14, fonts[14], eight)
    names = lambda bytes_: ", ".join(f"{b:02X}" for b in bytes_)
    text = HEADER.replace("{drawn8}", names(drawn8)).replace("{drawn14}", names(drawn14))
    text += "\nconst std::array<std::array<std::uint8_t, 8>, 256> kGlyphs8x8{{\n"
    text += c_rows(eight) + "\n}};\n\n"
    text += "const std::array<std::array<std::uint8_t, 14>, 256> kGlyphs8x14{{\n"
    text += c_rows(fourteen) + "\n}};\n\n"
    other8, other14 = other_glyphs(8, others[8]), other_glyphs(14, others[14])
    text += "const OtherGlyph kOtherGlyphs[] = {\n"
    for character in sorted(other8):
        text += (f"    {{0x{character:04X},\n     {{" + ", ".join(f"0x{r:02X}" for r in other8[character])
                 + "},\n     {" + ", ".join(f"0x{r:02X}" for r in other14[character]) + "}},\n")
    text += "};\n\nconst std::size_t kOtherGlyphCount = std::size(kOtherGlyphs);\n\n"
    text += "}  // namespace sagmax\n"
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(REPO, "src", "preview",
                                                             "bitmap_font_data.cc")
    with open(out, "w", newline="\n") as f:
        f.write(text)
    print(f"Wrote {out}")


if __name__ == "__main__":
    main()
