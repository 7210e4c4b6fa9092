#!/usr/bin/env python3
"""Writes the golden screen files for the screen writer tests into the current directory.

The bytes are put together here straight from the screen layouts, independently of the
program's C++ code, so that the two can check each other. Run it by hand from this directory
only when a layout really changes, and inspect the result with xxd before committing.
"""

ESC = b"\x1b"
B3, DA, BF, C0, D9, C4, FA = b"\xb3", b"\xda", b"\xbf", b"\xc0", b"\xd9", b"\xc4", b"\xfa"
CRLF = b"\r\n"


def sp(n):
    return b" " * n


def field(text, width):
    return text[:width].ljust(width, b" ")


ORDINARY = (b"A patient sysop keeps the lines open all night,",
            b"and the callers come back in the morning.",
            b"Every message deserves an answer.",
            b"Ren\x82 of Node 7")
LONG_FIELDS = (b"0123456789" * 6,
               b"    four leading spaces move this line right",
               b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ01234567",
               b"")
EMPTY = (b"", b"", b"", b"")
LONG_ATTRIBUTION = ORDINARY[:3] + (b"Anonymous Caller From Node Twelve",)

BOARD = b"Harbour Light BBS"
LONG_NAME = b"The Very Long Name Of A Board " * 5

# name, systemName, entry, which screens
CASES = [
    ("ordinary", BOARD, ORDINARY, ("mono", "ans", "rip")),
    ("long_fields", BOARD, LONG_FIELDS, ("mono", "ans", "rip")),
    ("empty_entry", BOARD, EMPTY, ("mono", "ans", "rip")),
    ("long_name", LONG_NAME, LONG_ATTRIBUTION, ("mono", "ans")),
    ("empty_name", b"", ORDINARY, ("mono", "ans")),
]


def mono(name, entry):
    t1, t2, t3 = (field(t, 55) for t in entry[:3])
    a = field(entry[3], 23)
    return [
        b"",
        b"",
        sp(9) + name + b" - Maxims for the Heart",
        b"",
        b"",
        sp(12) + b".",
        b"",
        b"",
        sp(4) + b"." + sp(4) + B3 + sp(7) + DA + C4 * 57 + BF,
        sp(9) + B3 + sp(3) + b"." + sp(3) + B3 + sp(1) + t1 + sp(1) + B3,
        sp(5) + C4 * 4 + FA + C4 * 4 + sp(3) + B3 + sp(1) + t2 + sp(1) + B3,
        sp(9) + B3 + sp(2) + b"." + sp(4) + B3 + sp(1) + t3 + sp(1) + B3,
        sp(2) + b"." + sp(6) + B3 + sp(7) + B3 + sp(57) + B3,
        sp(9) + B3 + sp(4) + b"." + sp(2) + B3 + sp(33) + a + sp(1) + B3,
        sp(9) + B3 + sp(7) + C0 + C4 * 57 + D9,
        sp(6) + b".",
        b"",
        sp(18) + b"SagMax (v 1.1)" + sp(26) + b"From: Quellstrand" + sp(1),
        b"",
        b"@PAUSE@",
    ]


def ansi(name, entry):
    t1, t2, t3 = (field(t, 55) for t in entry[:3])
    a = field(entry[3], 23)

    def e(s):
        return ESC + s

    return [
        e(b"[40m") + e(b"[2J") + e(b"[1C"),
        b"",
        e(b"[3H") + e(b"[0;1;33m") + sp(9) + name + e(b"[0;1;37m - Maxims for the Heart"),
        b"",
        b"",
        sp(12) + b".",
        b"",
        b"",
        e(b"[9H") + e(b"[1;37m") + sp(5) + b"." + sp(3) + B3 + sp(2) + e(b"[1;34m") + sp(5)
        + DA + C4 * 57 + BF,
        e(b"[10H") + e(b"[1;33m") + sp(9) + B3 + e(b"[1;34m") + sp(7) + B3 + sp(1)
        + e(b"[1;32m") + t1 + e(b"[1;34m") + sp(1) + B3,
        e(b"[11H") + e(b"[1;37m") + sp(5) + C4 * 2 + e(b"[1;33m") + C4 * 2 + e(b"[1;37m") + FA
        + e(b"[1;33m") + C4 * 2 + e(b"[1;37m") + C4 * 2 + e(b"[1;34m") + sp(3) + B3 + sp(1)
        + e(b"[1;32m") + t2 + e(b"[1;34m") + sp(1) + B3,
        e(b"[12H") + e(b"[1;33m") + sp(9) + B3 + e(b"[1;34m") + sp(7) + B3 + sp(1)
        + e(b"[1;32m") + t3 + e(b"[1;34m") + sp(1) + B3,
        e(b"[13H") + e(b"[1;37m") + sp(3) + b"." + sp(5) + B3 + e(b"[1;34m") + sp(7) + B3
        + sp(57) + B3,
        e(b"[14H") + e(b"[1;37m") + sp(9) + B3 + sp(3) + b"." + e(b"[1;34m") + sp(3) + B3
        + e(b"[1;31m") + sp(33) + a + e(b"[1;34m") + sp(1) + B3,
        e(b"[15H") + e(b"[1;37m") + sp(6) + b"." + sp(2) + B3 + e(b"[1;34m") + sp(7) + C0
        + C4 * 57 + D9,
        b"",
        b"",
        e(b"[18H") + e(b"[0;37m") + sp(18) + b"SagMax (v 1.1)" + sp(26) + b"From: Quellstrand"
        + sp(1),
        b"",
        e(b"[20H") + e(b"[1;37m@PAUSE@"),
    ]


def rip(entry):
    t1, t2, t3 = (field(t, 55) for t in entry[:3])
    a = field(entry[3], 23)
    return [
        ESC + b"[1;37m@CLS@",
        ESC + b"[1;32m" + t1,
        ESC + b"[1;32m" + t2,
        ESC + b"[1;32m" + t3,
        sp(7),
        ESC + b"[1;31m" + sp(32) + a,
        sp(7),
        sp(7),
        ESC + b"[0;37m@PAUSE@",
        ESC + b"[1;37m@CLS@",
    ]


def main():
    for case, name, entry, screens in CASES:
        built = {"mono": mono(name, entry), "ans": ansi(name, entry), "rip": rip(entry)}
        for screen in screens:
            data = b"".join(line + CRLF for line in built[screen])
            with open(f"{case}.{screen}", "wb") as out:
                out.write(data)
            print(f"{case}.{screen}: {len(data)} bytes")


if __name__ == "__main__":
    main()
