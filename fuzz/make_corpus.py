#!/usr/bin/env python3
"""Writes the seed corpus in fuzz/corpus/: a handful of small files per harness that reach
each reading rule (CR LF, LF-only and CR-only ends, Ctrl-Z, NUL, &H and &O numbers,
exponents, lines at and past the length limit, a line end at the reader's 64 KiB refill).
Run it again after changing a seed here; libFuzzer adds what it finds to its own corpus."""

import pathlib

HERE = pathlib.Path(__file__).resolve().parent
READ_LINE, READ_LINE_INTO, READ_NUMBER, AT_END = 0, 1, 2, 3


def line_reader(operations, contents):
    """Byte 0 counts the operation bytes, which come next; the file's contents follow."""
    return bytes([len(operations)] + operations) + contents


FILL_64K, FILL_256K, FILL_512K = 1, 2, 3
CRLF, LF, CR = 0, 1, 2


def entry_file(key, contents, fill=0, offset=0, line_end=CRLF):
    """Byte 0 picks the key, (byte % 16) - 2, so 3 looks for "1:" and 7 for "5:", and may ask
    for filler lines up to 64 KiB, 256 KiB or 512 KiB less offset (bytes 1 and 2) first."""
    layout = (key + 2) | fill << 4 | line_end << 6
    if not fill:
        return bytes([layout]) + contents
    return bytes([layout, offset & 0xFF, offset >> 8]) + contents


LONG_OK = b"x" * 32766
LONG_BAD = b"y" * 32767
# 64 KiB of lines with a CR LF split across the first refill.
EDGE = b"".join(b"%097d\r\n" % i for i in range(655)) + b"z" * (65536 - 1 - 655 * 99) + b"\r\n5\r\n"

ENTRIES = b"".join(b"%d:\r\nline one of %d\r\nline two\r\nline three\r\nname %d\r\n" % (n, n, n)
                  for n in range(1, 14))

CONFIG = b"The Lamplight BBS\r\nmaxims for the heart\r\nsagmono.asc\r\nsagansi.ans\r\n sagrip.rip\r\n"

SEEDS = {
    "line_reader": {
        "crlf": line_reader([AT_END, READ_LINE, AT_END, READ_LINE_INTO, READ_NUMBER, AT_END],
                            b"one\r\ntwo\r\n  42 , 7\r\nrest\r\n"),
        "lf_only": line_reader([READ_LINE, READ_LINE, AT_END], b"a\nb\n\rc\n"),
        "cr_only": line_reader([READ_LINE, READ_NUMBER, READ_LINE], b"a\r12\rb\r\r"),
        "ctrl_z": line_reader([READ_LINE, AT_END, READ_LINE], b"ab\r\n\x1acd\r\n"),
        "nul": line_reader([READ_LINE_INTO, READ_NUMBER], b"\0a\0b\r\n\0 \x001\x002\0\r\n\0"),
        "radix_numbers": line_reader([READ_NUMBER] * 6,
                                     b"&H7FFF\r\n&O17,&777 &h1a\r\n&H8000\r\n&\r\n"),
        "exponents": line_reader([READ_NUMBER] * 8,
                                 b"1.5E3\r\n2.5\r\n3.5D-1\r\n-32768\r\n.5e1,1e-9 -0\r\n40000\r\n"),
        "long_lines": line_reader([READ_LINE, READ_LINE], LONG_OK + b"\r\n" + LONG_BAD + b"\r\n"),
        "refill_edge": line_reader([AT_END], EDGE),
    },
    "config": {
        "crlf": CONFIG + b"81\r\n",
        "lf_only": CONFIG.replace(b"\r\n", b"\n") + b"81\n",
        "cr_only": CONFIG.replace(b"\r\n", b"\r") + b"81\r",
        "ctrl_z": CONFIG + b"12\x1a99\r\n",
        "nul": CONFIG.replace(b"BBS", b"B\0B\0S") + b"\x003\0\r\n",
        "hex_count": CONFIG + b"&H51 entries\r\n",
        "exponent_count": CONFIG + b"  8.1E1,2\r\n",
        "overflow": CONFIG + b"40000\r\n",
        "too_few_lines": CONFIG,
        "long_line": b"n" * 32766 + b"\r\n" + CONFIG[CONFIG.index(b"\r\n") + 2 :] + b"-5\r\n",
    },
    "entry_file": {
        "crlf": entry_file(2, b"1:\r\none\r\ntwo\r\nthree\r\nname\r\n  2:  \r\na\r\nb\r\nc\r\nd\r\n"),
        "lf_only": entry_file(1, b"1:\na\nb\nc\nd\n"),
        "cr_only": entry_file(1, b"1:\ra\rb\rc\rd\r"),
        "ctrl_z": entry_file(1, b"1:\r\na\r\nb\r\nc\r\n\x1ad\r\n"),
        # The Ctrl-Z stands a block of 64 bytes past the key, where only the entry's reading
        # meets it.
        "ctrl_z_block_after_key": entry_file(
            1, b"1:\r\n2" + b"\xc8" * 57 + b"\n\r\nc_\r\n\x1ad\r\n"),
        "nul": entry_file(5, b"\x005:\r\n\0a\r\nb\0\r\nc\r\nd\r\n"),
        "inner_key": entry_file(6, b"5:\r\nfive\r\n 6: \r\nx\r\ny\r\n6:\r\nsix\r\n7:\r\nz\r\nw\r\n"),
        "duplicate_keys": entry_file(5, b"5:\r\nold\r\nold\r\nold\r\nold\r\n5:\r\nnew\r\n\r\n\r\nn\r\n"),
        "three_lines_after_key": entry_file(3, b"3:\r\na\r\nb\r\nc\r\n"),
        "negative_key": entry_file(-1, b"-1:\r\na\r\nb\r\nc\r\nd\r\n"),
        "long_lines": entry_file(1, b"1:\r\n" + LONG_OK + b"\r\nb\r\nc\r\nd\r\n" + LONG_BAD),
        # The key line, its entry or its CR LF across the edge of a 64 or 256 KiB buffer.
        "key_at_64k_edge": entry_file(5, b"5:\r\none\r\ntwo\r\nthree\r\nname\r\n", FILL_64K, 1),
        "entry_at_256k_edge": entry_file(3, ENTRIES, FILL_256K, 40),
        "cr_lf_at_256k_edge": entry_file(1, b"\n1:\r\na\r\nb\r\nc\r\nd\r\n", FILL_256K, 0, CR),
        "lf_only_past_512k": entry_file(13, b"13:\nx\ny\nz\nw\n3:\n", FILL_512K, 300, LF),
    },
}


def check(count, contents):
    """Byte 0 picks the entry count, (byte % 12) - 3, so 4 gives a count of 1 and 2 gives -1."""
    return bytes([count + 3]) + contents


SEEDS["check"] = {
    "crlf": check(2, b"1:\r\na\r\nb\r\nc\r\nd\r\n\r\n 2: \r\ne\r\nf\r\ng\r\nh\r\n"),
    "cr_cr_lf": check(1, b"1:\r\r\na\r\r\nb\r\r\nc\r\r\nd\r\r\n"),
    "lf_cr": check(1, b"1:\n\ra\n\rb\n\rc\n\rd\n\r"),
    "cr_nul_lf": check(1, b"1:\r\0\na\r\nb\r\nc\r\nd\r\n"),
    "ctrl_z_hides_duplicate": check(1, b"1:\r\na\r\nb\r\nc\r\nd\r\n\x1a1:\r\ne\r\nf\r\ng\r\nh\r\n"),
    "short_entry": check(3, b"3:\r\nt1\r\nt2\r\nt3\r\n2::\r\n"),
    "own_key_inside": check(5, b"5:\r\nt1\r\nt2\r\n5:\r\nt4\r\n"),
    "stolen_key": check(2, b"1:\r\none\r\n2:\r\nthree\r\nname\r\n2:\r\nr1\r\nr2\r\nr3\r\nr\r\n"),
    "draft_past_count": check(2, b"3:\r\n 2:\r\nx\r\ny\r\nz\r\n1:\r\na\r\nb\r\nc\r\nd\r\n2:\r\ne\r\nf\r\ng\r\nh\r\n"),
    "negative_count": check(-1, b"0:\r\na\r\nb\r\nc\r\nd\r\n"),
    "utf8": check(1, b"1:\r\nCaf\xc3\xa9\r\nb\r\nc\r\nd\r\n"),
}


def main():
    for harness, seeds in SEEDS.items():
        directory = HERE / "corpus" / harness
        directory.mkdir(parents=True, exist_ok=True)
        for name, data in seeds.items():
            (directory / name).write_bytes(data)


if __name__ == "__main__":
    main()
