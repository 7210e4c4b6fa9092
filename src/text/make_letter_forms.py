#!/usr/bin/env python3
"""Writes letter_forms_table.inc from the Unicode Character Database.

    python3 src/text/make_letter_forms.py /usr/share/unicode > src/text/letter_forms_table.inc

The folder is the one that holds UnicodeData.txt and CompositionExclusions.txt (Debian's
unicode-data package puts them in /usr/share/unicode). Two tables come out:

- every letter whose canonical decomposition is a letter and one combining mark, sorted by the
  letter: the import composes a letter and its mark with it, and takes a letter to its base when
  the code page lacks it;
- the Latin letters with a stroke, a hook or the like that Unicode gives no decomposition
  (l with stroke, o with stroke, dotless i), with the letter their name says they are built on
  and no mark, so they too fall back to their base letter.
"""
import re
import sys
from pathlib import Path

# Letters the code pages hold come from these blocks: Latin, Greek, Cyrillic and their
# extended forms. Past them are scripts no DOS code page has.
LAST_CHARACTER = 0x1FFF
NAMED_BASE = re.compile(r"^LATIN (SMALL|CAPITAL) LETTER (DOTLESS )?([A-Z]) WITH .+|"
                        r"^LATIN (SMALL|CAPITAL) LETTER DOTLESS ([IJ])$")


def main(folder):
    folder = Path(folder)
    excluded = set()
    for line in (folder / "CompositionExclusions.txt").read_text().splitlines():
        code = line.split("#")[0].strip()
        if code:
            excluded.add(int(code, 16))
    records = {}
    for line in (folder / "UnicodeData.txt").read_text().splitlines():
        fields = line.split(";")
        records[int(fields[0], 16)] = fields
    forms = []
    for code, fields in sorted(records.items()):
        if code > LAST_CHARACTER or not fields[2].startswith("L"):
            continue
        decomposition = fields[5]
        if decomposition and not decomposition.startswith("<"):
            parts = [int(part, 16) for part in decomposition.split()]
            if len(parts) != 2:
                continue
            base, mark = parts
            if not records.get(base, ["", "", ""])[2].startswith("L"):
                continue
            if not records.get(mark, ["", "", ""])[2].startswith("M"):
                continue
            forms.append((code, base, mark, code not in excluded))
        elif not decomposition:
            match = NAMED_BASE.match(fields[1])
            if not match:
                continue
            small = (match.group(1) or match.group(4)) == "SMALL"
            letter = match.group(3) or match.group(5)
            base = ord(letter.lower() if small else letter)
            if base != code:
                forms.append((code, base, 0, False))
    print("// Made by make_letter_forms.py from the Unicode Character Database; do not edit.")
    print("// Each row: a letter, the letter it is built on, the combining mark that makes it")
    print("// (0 for none), and whether the letter and the mark compose into it.")
    for code, base, mark, composes in forms:
        name = records[code][1]
        print(f"{{0x{code:04X}, 0x{base:04X}, 0x{mark:04X}, {'true' if composes else 'false'}}},"
              f"  // {name}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode")
