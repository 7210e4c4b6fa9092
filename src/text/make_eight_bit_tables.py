#!/usr/bin/env python3
"""Writes eight_bit_tables.inc from glibc's iconv.

    python3 src/text/make_eight_bit_tables.py > src/text/eight_bit_tables.inc

Each table is the upper half (80 to FF) of one of the 8-bit encodings the import reads besides
the board code pages, whose tables live in code_page.cc: the character each byte stands for, or
FFFF where the encoding defines none (iconv -c drops those bytes). Every one of these encodings
is ASCII below 80, which the script checks too.
"""
import subprocess
import sys

# The order of EightBitEncoding in eight_bit_encoding.h.
ENCODINGS = ("WINDOWS-1250", "WINDOWS-1251", "WINDOWS-1252", "ISO-8859-1", "ISO-8859-2",
             "ISO-8859-3", "ISO-8859-5", "ISO-8859-15", "KOI8-R", "KOI8-U")
UNDEFINED = 0xFFFF


def iconv(name, data):
    return subprocess.run(["iconv", "-c", "-f", name, "-t", "UTF-8"], input=data,
                          capture_output=True).stdout


def upper_half(name):
    # One byte a line, so a byte iconv drops leaves its line empty.
    lines = iconv(name, b"".join(bytes([byte]) + b"\n" for byte in range(0x80, 0x100)))
    lines = lines.decode("utf-8").split("\n")[:-1]
    if len(lines) != 0x80:
        sys.exit(f"{name}: iconv gave {len(lines)} lines for 128 bytes")
    characters = []
    for line in lines:
        if len(line) > 1:
            sys.exit(f"{name}: one byte became {line!r}")
        characters.append(ord(line) if line else UNDEFINED)
    return characters


def main():
    ascii_half = bytes(range(0x80))
    out = ["// Made by src/text/make_eight_bit_tables.py from glibc's iconv: do not edit.\n"]
    for name in ENCODINGS:
        if iconv(name, ascii_half) != ascii_half:
            sys.exit(f"{name}: not ASCII below 80")
        out.append(f"// {name}\n{{{{\n")
        characters = upper_half(name)
        for row in range(0, 0x80, 8):
            cells = ", ".join(f"0x{c:04X}" for c in characters[row:row + 8])
            out.append(f"    {cells},  // {0x80 + row:02X}\n")
        out.append("}},\n")
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
