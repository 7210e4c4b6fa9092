#!/usr/bin/env python3
"""Writes ascii_spellings_table.inc from Unicode CLDR's data, as Debian ships it.

    python3 src/text/make_ascii_spellings.py /usr/share/unicode/cldr > src/text/ascii_spellings_table.inc

The folder is the one Debian's unicode-cldr-core package puts CLDR's common/ folder in. Each row
is a character and how CLDR spells it in ASCII: from the Latin-ASCII transform
(common/transforms/Latin-ASCII.xml: œ oe, ﬁ fi, ĳ ij, ð d, Þ TH), then from the character
fallbacks (common/supplemental/characters.xml: € EUR) for the characters the transform leaves
alone. Only the transform's rules from one character to plain text are taken; those with a
context or a set of characters are not such rules. Then a few signs that neither spells, as
editors spell them. The rows are sorted by character.
"""
import re
import sys
import unicodedata
import xml.etree.ElementTree as ElementTree
from pathlib import Path

# Signs the release of CLDR that Debian ships has no ASCII form for.
OWN_SPELLINGS = {
    "\u2030": "%o",   # per mille sign
    "\u2122": "TM",   # trade mark sign
    "\u2020": "+",    # dagger
    "\u2021": "++",   # double dagger
    "\u00B9": "1",    # superscript one
    "\u00B2": "2",    # superscript two
    "\u00B3": "3",    # superscript three
}
RULE = re.compile(r"^(\S) → (.*?) ; #")


def unquoted(spelling):
    """A rule's right side as plain text: quotes around it gone, backslash escapes read."""
    if len(spelling) >= 2 and spelling[0] == spelling[-1] == "'":
        return spelling[1:-1]
    return re.sub(r"\\(.)", r"\1", spelling)


def main(folder):
    folder = Path(folder)
    spellings = {}
    transform = (folder / "common" / "transforms" / "Latin-ASCII.xml").read_text(encoding="utf-8")
    for line in transform.splitlines():
        match = RULE.match(line.strip())
        if not match:
            continue
        character, spelling = match.group(1), unquoted(match.group(2))
        if spelling and spelling.isascii() and spelling.isprintable():
            spellings[character] = spelling
    fallbacks = ElementTree.parse(folder / "common" / "supplemental" / "characters.xml")
    for character in fallbacks.iter("character"):
        value = character.get("value")
        substitute = character.find("substitute")
        if (len(value) == 1 and value not in spellings and substitute is not None
                and substitute.text and substitute.text.isascii() and substitute.text.isprintable()):
            spellings[value] = substitute.text
    for character, spelling in OWN_SPELLINGS.items():
        spellings.setdefault(character, spelling)
    print("// Made by make_ascii_spellings.py from Unicode CLDR's Latin-ASCII transform and")
    print("// character fallbacks; do not edit. Each row: a character and its ASCII spelling.")
    for character in sorted(spellings):
        spelling = spellings[character].replace("\\", "\\\\").replace('"', '\\"')
        name = unicodedata.name(character, f"U+{ord(character):04X}")
        print(f'{{0x{ord(character):04X}, "{spelling}"}},  // {name}')


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode/cldr")
