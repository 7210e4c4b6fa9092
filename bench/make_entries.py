#!/usr/bin/env python3
"""Writes a large sagmax.dat-style entry file for the benchmarks.

The file looks like one a sysop keeps: a few heading lines, then entries of a key line
("17:", some padded with spaces), three text lines of varied length (up to 55 characters), an
attribution, and a blank line after each. Key numbers run from 2 up to --keys and then start
again, so keys repeat the way they do in long-kept files; the one entry keyed "1:" comes near
the end, so a run with entryCount 1 scans the whole file and finds its entry late.

The same seed gives the same bytes. Usage:

    make_entries.py OUTPUT SIZE [--line-end crlf|lf] [--keys N] [--seed N]

SIZE is a byte count with an optional K, M or G suffix (powers of 1024); the file comes out
exactly that long. The last line printed is "entry 1: " and the first text line of the "1:"
entry.
"""

import argparse
import random
import sys

WORDS = (
    "a all and any are as at be bear best better but by can come day do does done each "
    "early ever every fear find first for friend from get give go good great hand has have "
    "he heart here him his home honest if in is it just keep kind know late learn least "
    "less let life light little live long look lost love make man many may mind more most "
    "much must never new no not nothing now of old on once one only or other our own patience "
    "people put rich rise say see seldom she small so some soon speak still such take tell "
    "than that the their them then there they thing think those three time to today tomorrow "
    "too true two up us wait want way we well what when where who will wise with word work "
    "world year yet you your"
).split()

NAMES = (
    "Benjamin Franklin", "Confucius", "Lao Tzu", "Seneca", "Marcus Aurelius", "Epictetus",
    "Aesop", "Mark Twain", "Old proverb", "Sysop's grandmother", "Anonymous", "Publilius Syrus",
    "Thomas Fuller", "Chinese proverb", "Irish blessing", "Poor Richard", "Francis Bacon",
    "A caller from node 2",
)

HEADING = (
    "Maxims for the Heart -- the sayings sagmax picks from.\n"
    "Each saying: its number and a colon, three lines, the author.\n"
    "\n"
)

MAX_TEXT = 55
# Distinct entry bodies drawn before writing; the file cycles through them, so a 1 GiB file is
# written at disk speed rather than at the speed of Python's random module.
POOL_SIZE = 4096


def parse_size(text):
    units = {"K": 1 << 10, "M": 1 << 20, "G": 1 << 30}
    text = text.strip().upper()
    factor = units.get(text[-1:], 1)
    number = text[:-1] if text[-1:] in units else text
    return int(number) * factor


def text_line(rng):
    """One text line of 1 to 55 characters, most of them between 20 and 50."""
    length = min(MAX_TEXT, max(1, int(rng.triangular(1, MAX_TEXT + 1, 38))))
    words = []
    size = -1
    while True:
        word = rng.choice(WORDS)
        if size + 1 + len(word) > length:
            break
        words.append(word)
        size += 1 + len(word)
    line = " ".join(words) or rng.choice(WORDS)
    line = line[0].upper() + line[1:]
    if len(line) < MAX_TEXT and rng.random() < 0.6:
        line += rng.choice(".,;!")
    return line[:MAX_TEXT]


def body(rng, nl):
    """Three text lines, the attribution and the blank line after the entry."""
    lines = [text_line(rng) for _ in range(3)]
    # Now and then a line is indented, as sysops lay out verse.
    if rng.random() < 0.1:
        lines[1] = "  " + lines[1][: MAX_TEXT - 2]
    lines.append(rng.choice(NAMES))
    lines.append("")
    return nl.join(lines) + nl


def key_line(rng, number, nl):
    key = f"{number}:"
    roll = rng.random()
    # Most keys stand alone; some carry the spaces an editor or a hand left around them.
    if roll < 0.15:
        key = " " * rng.randint(1, 4) + key
    elif roll < 0.25:
        key = key + " " * rng.randint(1, 3)
    elif roll < 0.30:
        key = "  " + key + "  "
    return key + nl


def write_entries(out, size, nl, keys, seed):
    rng = random.Random(seed)
    bodies = [body(rng, nl) for _ in range(POOL_SIZE)]
    key_lines = [key_line(rng, n, nl) for n in range(2, keys + 1)]
    heading = HEADING.replace("\n", nl).encode("ascii")
    final_body = body(rng, nl)
    final_entry = ("1:" + nl + final_body).encode("ascii")
    # The tail after the "1:" entry is a few ordinary entries, so the key is near the end but
    # not the very last thing.
    tail = "".join(key_lines[i] + bodies[i] for i in range(3)).encode("ascii")
    end = size - len(final_entry) - len(tail)
    if end < len(heading):
        sys.exit(f"make_entries.py: {size} bytes is too small for an entry file")

    written = 0
    chunk = []
    chunk_bytes = 0
    chunk.append(heading)
    chunk_bytes += len(heading)
    index = 0
    while True:
        entry = (key_lines[index % len(key_lines)] + bodies[index % POOL_SIZE]).encode("ascii")
        if written + chunk_bytes + len(entry) > end:
            break
        chunk.append(entry)
        chunk_bytes += len(entry)
        index += 1
        if chunk_bytes >= 1 << 20:
            out.write(b"".join(chunk))
            written += chunk_bytes
            chunk, chunk_bytes = [], 0
    out.write(b"".join(chunk))
    written += chunk_bytes
    # Blank lines make up the difference, so the file is exactly the size asked for. Between
    # entries they are lines like any other; a lone CR stands in when one byte is left over.
    gap = end - written
    filler = (nl * (gap // len(nl)) + "\r" * (gap % len(nl))).encode("ascii")
    out.write(filler + final_entry + tail)
    return index + 4, final_body.split(nl)[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output")
    parser.add_argument("size", type=parse_size)
    parser.add_argument("--line-end", choices=("crlf", "lf"), default="crlf")
    parser.add_argument("--keys", type=int, default=30000,
                        help="highest key number before the numbers start again")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    nl = "\r\n" if args.line_end == "crlf" else "\n"
    with open(args.output, "wb") as out:
        entries, first_line = write_entries(out, args.size, nl, max(args.keys, 5), args.seed)
    print(f"{args.output}: {args.size} bytes, {entries} entries, {args.line_end} line ends")
    # The "1:" entry's first line, by which a run's screens show that it found the entry.
    print(f"entry 1: {first_line}")


if __name__ == "__main__":
    main()
