"""sagmax --import: quotes from fortune files and plain text become numbered code-page-437
entries in sagmax.dat, line 6 of sagmax.cfg follows them, and no failure, break or kill ever
leaves a file half written."""

import glob
import os
import random
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unicodedata
import unittest
import fcntl
import codecs

import harness
from harness import (CRLF, IN_CI, NO_SUCH_FILE, PATIENCE, ScratchTestCase, command, config, crlf,
                     emulated, needs_tools, on_windows, run_program, skip_on_windows,
                     traced_environment, unprivileged, wait_until_asleep)

FORTUNES = "/usr/share/games/fortunes"
REFERENCE = os.environ.get("SAGMAX_REFERENCE_BIN", "")
TEMPORARY_SUFFIX = ".sagmax-tmp"
# A temporary file's whole name: a few random letters and digits, then the suffix.
TEMPORARY_NAME = r"\A[a-z0-9]{8}\.sagmax-tmp\Z"
COUNTS = re.compile(rb"^sagmax --import: (\d+) read, (\d+) added(?: \((\d+)(?: to (\d+))?\))?,"
                    rb" (\d+) skipped(?: \(([^)]*)\))?, (\d+) already present\n\Z", re.M)


def fortune_collections():
    """Debian's fortune text files (not their .dat indexes nor the .u8 links to them)."""
    names = sorted(path for path in glob.glob(os.path.join(FORTUNES, "*"))
                   if not path.endswith((".dat", ".u8")) and os.path.isfile(path))
    if not names:
        if IN_CI:
            raise AssertionError("fortunes-min is not installed; scripts/install-deps.sh does it")
        raise unittest.SkipTest("fortunes-min is not installed")
    return names


def collection(folder, package):
    """The regular files of a fortune folder, text and strfile indexes alike."""
    names = sorted(path for path in glob.glob(os.path.join(FORTUNES, folder, "*"))
                   if os.path.isfile(path) and not os.path.islink(path))
    if not names:
        if IN_CI:
            raise AssertionError(f"{package} is not installed; scripts/install-deps.sh does it")
        raise unittest.SkipTest(f"{package} is not installed")
    return names


def kept_as_written(path, page, rot13=False):
    """The quotes of a fortune file that an import must store line for line, as iconv converts
    them: one to three lines of plain prose that fit, with no attribution, no note, nothing
    the code page lacks and nothing to clean. Each as the entry's four lines."""
    with open(path, "rb") as f:
        text = f.read().decode("utf-8")
    if rot13:
        text = codecs.encode(text, "rot13")
    kept = []
    for quote in text.replace("\r\n", "\n").split("\n%\n"):
        lines = quote.strip("\n").split("\n")
        if not 1 <= len(lines) <= 3 or any(
                not line or len(line) > 55 or line != line.strip() or "  " in line
                or not line.isprintable() or line.startswith(("--", "~", "\u2014", "%"))
                or re.match(r"\d+:", line) for line in lines):
            continue
        if lines[-1].endswith((")", "]")):
            continue
        marks = [c for c in "".join(lines) if c != " "]
        if sum(c.isalpha() for c in marks) * 2 < len(marks):
            continue
        done = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP" + page],
                              input="\n".join(lines).encode(), capture_output=True)
        if done.returncode != 0:
            continue
        converted = done.stdout.split(b"\n")
        kept.append(converted + [b""] * (3 - len(converted)) + [b""])
    return kept


def quotes_in(path):
    """The number of quotes in a fortune file: the pieces between "%" lines, less a last one of
    blank lines only."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    pieces = [[]]
    for line in lines:
        if line.rstrip(b"\r") == b"%":
            pieces.append([])
        else:
            pieces[-1].append(line)
    if all(not line.strip(b" \t\r") for line in pieces[-1]):
        pieces.pop()
    return len(pieces)


def entries_of(dat):
    """The entries of an entry file by number: {number: [text1, text2, text3, attribution]}."""
    lines = dat.split(CRLF)
    found = {}
    i = 0
    while i < len(lines):
        match = re.fullmatch(rb" *(\d+): *", lines[i])
        if match:
            found[int(match.group(1))] = lines[i + 1:i + 5]
            i += 5
        else:
            i += 1
    return found


def counts_of(stdout):
    match = COUNTS.search(stdout)
    if match is None:
        raise AssertionError(f"no line of counts at the end of {stdout!r}")
    read, added, first, last, skipped, _, present = match.groups()
    return {"read": int(read), "added": int(added), "skipped": int(skipped),
            "present": int(present), "first": int(first) if first else None,
            "last": int(last or first) if first else None}


def line_6(cfg):
    return re.split(rb"\r\n|\r|\n", cfg)[5]


class ImportTestCase(ScratchTestCase):
    def import_(self, *arguments, stdin=None, prefix=(), directory=None, timeout=120):
        done = run_program([*prefix, *command("--import", *arguments)],
                           cwd=directory or self.scratch.path, input=stdin,
                           stdin=None if stdin is not None else subprocess.DEVNULL,
                           capture_output=True, timeout=timeout, start_new_session=True)
        return done

    def check(self, directory=None, arguments=()):
        return run_program(command("--check", *arguments), cwd=directory or self.scratch.path,
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=120)

    def both_files(self):
        return self.scratch.read("sagmax.dat"), self.scratch.read("sagmax.cfg")

    def temporary_files(self):
        """Each temporary file in the scratch folder, with its bytes."""
        return {name: self.scratch.read(name) for name in os.listdir(self.scratch.path)
                if name.endswith(TEMPORARY_SUFFIX)}

    def assert_no_temporary_file(self):
        self.assertEqual(self.temporary_files(), {})


class ImportsDebiansFortunes(ImportTestCase):
    def setUp(self):
        super().setUp()
        self.sources = []
        for path in fortune_collections():
            shutil.copy(path, self.scratch.path)
            self.sources.append(os.path.basename(path))

    def test_every_quote_is_counted_and_every_added_entry_passes_the_check(self):
        before = self.scratch.read("sagmax.dat")
        done = self.import_(*self.sources)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        counts = counts_of(done.stdout)
        quotes = sum(quotes_in(self.scratch.file(name)) for name in self.sources)
        self.assertEqual(counts["read"], quotes)
        self.assertEqual(counts["added"] + counts["skipped"] + counts["present"], quotes)
        self.assertGreater(counts["added"], quotes // 2)
        self.assertEqual((counts["first"], counts["last"]), (82, 81 + counts["added"]))

        dat, cfg = self.both_files()
        self.assertTrue(dat.startswith(before))
        entries = entries_of(dat)
        self.assertEqual(sorted(entries), list(range(1, 82 + counts["added"])))
        for number in range(82, 82 + counts["added"]):
            text = entries[number]
            self.assertTrue(all(len(line) <= 55 for line in text[:3]), text)
            self.assertLessEqual(len(text[3]), 23, text)
            self.assertTrue(text[0], text)
        self.assertEqual(line_6(cfg), str(81 + counts["added"]).encode())

        checked = self.check()
        self.assertEqual(checked.returncode, 0, checked.stdout.decode("latin-1"))
        self.assertNotIn(b": error:", checked.stdout)
        self.assertIn(b"sagmax --check: 0 errors, 0 warnings", checked.stdout)

        again = self.import_(*self.sources, "--verbose")
        self.assertEqual(again.returncode, 0)
        counts_again = counts_of(again.stdout)
        self.assertEqual(counts_again["added"], 0)
        self.assertEqual(counts_again["present"], counts["added"] + counts["present"])
        self.assertEqual(self.both_files(), (dat, cfg))
        self.assert_no_temporary_file()
        # Each quote not added is named by its file and line.
        listed = [line for line in again.stdout.split(b"\n") if line.startswith(tuple(
            name.encode() + b":" for name in self.sources))]
        self.assertEqual(len(listed), counts_again["skipped"] + counts_again["present"])

    def test_a_run_shows_an_imported_maxim_as_the_import_wrote_it(self):
        self.scratch.delete("sagmax.dat")
        done = self.import_(*self.sources)
        self.assertEqual(done.returncode, 0, done.stderr)
        entries = entries_of(self.scratch.read("sagmax.dat"))
        # With line 6 at 1, every run picks the import's first entry.
        self.scratch.write("sagmax.cfg", config(entryCount="1"))
        run = run_program(command(), cwd=self.scratch.path, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=60, start_new_session=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        mono = self.scratch.read("sagmono.asc").split(CRLF)
        text1, text2, text3, attribution = entries[1]
        self.assertEqual(mono[9][-58:], b" " + text1.ljust(55) + b" \xb3")
        self.assertEqual(mono[10][-58:], b" " + text2.ljust(55) + b" \xb3")
        self.assertEqual(mono[11][-58:], b" " + text3.ljust(55) + b" \xb3")
        self.assertEqual(mono[13][-26:], b" " + attribution.ljust(23) + b" \xb3")

    def test_a_dry_run_reports_the_same_and_writes_nothing(self):
        before = self.scratch.listing()
        dry = self.import_("--dry-run", *self.sources)
        self.assertEqual((dry.returncode, dry.stderr), (0, b""))
        self.assertEqual(self.scratch.listing(), before)
        self.assertIn(b"dry run: sagmax.dat and sagmax.cfg left as they were\n", dry.stdout)
        real = self.import_(*self.sources)
        self.assertEqual(counts_of(dry.stdout), counts_of(real.stdout))


@needs_tools("iconv")
class ConvertsAsIconvDoes(ImportTestCase):
    def test_every_character_of_the_code_page_becomes_its_byte(self):
        for page in ("437", "850", "852", "865", "866"):
            for form in ("NFC", "NFD"):
                with self.subTest(page=page, form=form):
                    self.every_character_becomes_its_byte(page, form)

    def every_character_becomes_its_byte(self, page, form):
        """Written decomposed (NFD: a base letter and its combining accents, as Python's
        unicodedata has them), each letter still becomes its one byte."""
        characters = {}
        for byte in range(0x80, 0x100):
            done = subprocess.run(["iconv", "-f", "CP" + page, "-t", "UTF-8"], input=bytes([byte]),
                                  capture_output=True, check=True)
            characters[byte] = done.stdout
        # The no-break space (FF) is made a plain space on purpose: on a caller's screen byte FF
        # is a blank that does not break a line. A soft hyphen (F0 in 850 and 852) shows
        # nothing where a line does not break, so it is dropped as the other invisible
        # characters are.
        del characters[0xFF]
        characters = {byte: character for byte, character in characters.items()
                      if character != "\u00ad".encode()}
        source = b"".join(b"%02X " % byte
                          + unicodedata.normalize(form, character.decode()).encode() + b"\n%\n"
                          for byte, character in characters.items())
        self.scratch.write("cp.txt", source)
        self.scratch.delete("sagmax.dat")
        done = self.import_("--code-page", page, "cp.txt")
        self.assertEqual(done.returncode, 0, done.stderr)
        entries = entries_of(self.scratch.read("sagmax.dat"))
        self.assertEqual(len(entries), len(characters), done.stdout)
        for number, (byte, character) in enumerate(characters.items(), start=1):
            want = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP" + page], input=character,
                                  capture_output=True, check=True).stdout
            self.assertEqual(entries[number][0], b"%02X " % byte + want)

    def test_typographic_text_and_latin1_input(self):
        self.scratch.delete("sagmax.dat")
        self.scratch.write("web.txt", "\u201cCaf\u00e9 \u2014 na\u00efve\u2026\u201d\n"
                           "\u2003\u2014 Ren\u00e9\u00a0Fran\u00e7ois\n".encode())
        self.scratch.write("old.txt", "Se\xf1or \xbfqu\xe9?\n".encode("latin-1"))
        done = self.import_("web.txt", "old.txt")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn(b"old.txt: read as WINDOWS-1252\n", done.stdout)
        self.assertEqual(self.scratch.read("sagmax.dat"),
                         crlf("1:", "\"Caf\x82 - na\x8bve...\"", "", "", "Ren\x82 Fran\x87ois",
                              "", "2:", "Se\xa4or \xa8qu\x82?", "", "", ""))

    def test_signs_no_code_page_has_come_in_spelled_out(self):
        # French, Dutch and Esperanto as Debian's collections have them, on a Western board.
        self.scratch.delete("sagmax.dat")
        self.scratch.write("signs.txt", "Pour \u20ac5, une \u0153uvre de c\u0153ur.\n\n"
                           "De \u0133sbeer is \ufb01jn.\n\nSa\u011da homo.\n".encode())
        done = self.import_("--code-page", "850", "signs.txt")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.scratch.read("sagmax.dat"),
                         crlf("1:", "Pour EUR5, une oeuvre de coeur.", "", "", "", "",
                              "2:", "De ijsbeer is fijn.", "", "", "", "",
                              "3:", "Sagxa homo.", "", "", ""))


class NumbersByTheRunsOwnRule(ImportTestCase):
    def test_a_key_inside_the_entry_before_it_keeps_its_entry(self):
        # A run that picks 2 takes line 2 as its key and shows alpha to delta, though line 2 is
        # also the first text line of entry 1.
        before = crlf("1:", "2:", "alpha", "beta", "gamma", "delta")
        self.scratch.write("sagmax.dat", before)
        self.scratch.write("sagmax.cfg", config(entryCount="2"))
        self.scratch.write("q.txt", b"A new one.\n")
        checked = self.check()
        self.assertNotIn(b"line 6 should say", checked.stdout)

        done = self.import_("q.txt")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertEqual(counts_of(done.stdout)["first"], 3, done.stdout)
        dat, cfg = self.both_files()
        self.assertEqual(dat, before + b"\r\n" + crlf("3:", "A new one.", "", "", ""))
        self.assertEqual(line_6(cfg), b"3")

        report = self.check().stdout.decode("latin-1")
        self.assertNotIn("line 6 should say", report)
        self.assertNotIn("entry 2:", report)
        self.assertNotIn("entry 3", report)
        self.assertIn("sagmax.dat:2: error: entry 1: text line 1 is the key", report)


class CutShortBetweenTheRenames(ImportTestCase):
    def test_the_check_names_the_leftover_and_one_run_of_numbers_and_an_import_mends_both(self):
        self.scratch.write("quotes.txt", b"".join(b"Quote number %d.\n%%\n" % n
                                                 for n in range(200)))
        old_cfg = self.scratch.read("sagmax.cfg")
        done = self.import_("quotes.txt")
        self.assertEqual(done.returncode, 0, done.stderr)
        dat, cfg = self.both_files()
        # As a kill between the two renames leaves them: the new entries, the old line 6 and
        # the new configuration still beside it.
        self.scratch.write("sagmax.cfg" + TEMPORARY_SUFFIX, cfg)
        self.scratch.write("sagmax.cfg", old_cfg)

        report = self.check().stdout.decode("latin-1")
        above = [line for line in report.split("\n") if "above the entry count" in line]
        self.assertEqual(len(above), 1, report)
        self.assertIn("entries 82 to 281 are above the entry count, 81 on line 6", above[0])
        self.assertIn("sagmax.cfg.sagmax-tmp: warning: a temporary file left by a sagmax "
                      "run or --import that was cut short", report)
        self.assertIn('then remove "sagmax.cfg.sagmax-tmp"', report)

        again = self.import_("quotes.txt")
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertEqual(counts_of(again.stdout)["added"], 0)
        self.assertEqual(self.both_files(), (dat, cfg))
        # The import makes a temporary file of its own and leaves what it finds alone.
        self.assertEqual(self.scratch.read("sagmax.cfg" + TEMPORARY_SUFFIX), cfg)
        os.remove(self.scratch.file("sagmax.cfg" + TEMPORARY_SUFFIX))
        self.assertIn(b"sagmax --check: 0 errors, 0 warnings", self.check().stdout)


@needs_tools("iconv")
class ImportsOtherCollections(ImportTestCase):
    """Debian's Russian fortunes, and its Spanish offensive ones, rotated as strfile -x leaves
    them, against their sources."""

    def copy(self, paths):
        for path in paths:
            shutil.copy(path, self.scratch.path)
        return [os.path.basename(path) for path in paths]

    def assert_sample_stored(self, names, page, rot13=False):
        entries = [line for line in entries_of(self.scratch.read("sagmax.dat")).values()]
        sample = [quote for name in names if not name.endswith(".dat")
                  for quote in kept_as_written(self.scratch.file(name), page, rot13)]
        self.assertGreater(len(sample), 100)
        missing = [quote for quote in sample if quote not in entries]
        self.assertEqual(missing, [], f"{len(missing)} of {len(sample)}")

    def test_a_cyrillic_collection_on_a_cyrillic_board_and_on_another(self):
        names = self.copy(collection("ru", "fortunes-ru"))
        texts = [name for name in names if not name.endswith(".dat")]
        indexes = len(names) - len(texts)
        quotes = sum(quotes_in(self.scratch.file(name)) for name in texts)

        other = self.import_("--dry-run", *names)
        self.assertEqual((other.returncode, other.stderr), (0, b""))
        counts = counts_of(other.stdout)
        self.assertEqual(counts["read"], quotes)
        # Nearly every quote is Russian, and none is stored as question marks.
        self.assertIn(b"Cyrillic: needs --code-page 866", other.stdout)
        self.assertLess(counts["added"], quotes // 100)

        done = self.import_("--code-page", "866", *names)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertEqual(done.stdout.count(b": not text (a strfile index); nothing taken from it\n"),
                         indexes)
        counts = counts_of(done.stdout)
        self.assertEqual(counts["read"], quotes)
        self.assertEqual(counts["added"] + counts["skipped"] + counts["present"], quotes)
        self.assertGreater(counts["added"], quotes // 3)
        self.assertNotIn(b"Cyrillic: needs", done.stdout)
        self.assert_sample_stored(names, "866")
        # Short Russian words in 866 are often well-formed UTF-8 too; none is taken for it.
        checked = self.check(arguments=("--code-page", "866"))
        self.assertIn(b"sagmax --check: 0 errors, 0 warnings", checked.stdout, checked.stdout)
        # Checked as a code-page-437 board's, no line is called UTF-8, and the code page the
        # text looks like is named.
        checked = self.check()
        self.assertNotIn(b"UTF-8 text", checked.stdout)
        self.assertIn(b"looks like code page 866 text", checked.stdout)

    def test_a_rotated_collection_is_decoded_by_its_index_or_when_asked(self):
        names = self.copy(collection(os.path.join("off", "es", "off"), "fortunes-es-off"))
        indexed = self.import_("--code-page", "850", *names)
        self.assertEqual((indexed.returncode, indexed.stderr), (0, b""))
        self.assert_sample_stored(names, "850", rot13=True)
        with_index = self.scratch.read("sagmax.dat")

        # The same files without their indexes come in decoded only with --rot13.
        self.scratch.delete("sagmax.dat")
        texts = [name for name in names if not name.endswith(".dat")]
        for name in names:
            if name.endswith(".dat"):
                self.scratch.delete(name)
        asked = self.import_("--code-page", "850", "--rot13", *texts)
        self.assertEqual((asked.returncode, asked.stderr), (0, b""))
        self.assertEqual(entries_of(self.scratch.read("sagmax.dat")).values().__len__(),
                         counts_of(asked.stdout)["added"])
        self.assertEqual(list(entries_of(self.scratch.read("sagmax.dat")).values()),
                         list(entries_of(with_index).values())[81:])


# Quotes each collection lost as "attribution too long" when a long attribution was only cut
# at its last ", ", ". " or " (" that fit, as the import did before it shortened names as an
# editor does: measured on the same collections, with the same code pages.
ATTRIBUTION_TOO_LONG_BEFORE = {"fortunes-min": 1, "fortunes-ru": 229, "fortunes-es": 284,
                               "fortunes-es-off": 3, "fortunes-de": 1385, "fortunes-pl": 85}
LONE_INITIAL = re.compile(r"(^|\s)[^\W\d_]$")
ROMAN_NUMERAL = re.compile(r"\s[IVX]$")


class ShortensNamesAsAnEditorDoes(ImportTestCase):
    """Across Debian's collections, each on its board's code page: no attribution is stored cut
    after an initial or inside a bracket, and a quarter or fewer of the quotes once skipped for
    their attribution still are."""

    COLLECTIONS = (("", "fortunes-min", "437"), ("ru", "fortunes-ru", "866"),
                   ("es", "fortunes-es", "850"), (os.path.join("es", "off"), "fortunes-es-off", "850"),
                   ("de", "fortunes-de", "850"), ("pl", "fortunes-pl", "852"))

    def test_no_name_cut_badly_and_a_quarter_of_the_long_ones_left(self):
        before = now = 0
        for folder, package, page in self.COLLECTIONS:
            texts = (fortune_collections() if not folder else
                     [path for path in collection(folder, package) if not path.endswith(".dat")])
            if self.scratch.exists("sagmax.dat"):
                self.scratch.delete("sagmax.dat")
            done = self.import_("--verbose", "--code-page", page, *texts, timeout=300)
            self.assertEqual((done.returncode, done.stderr), (0, b""), package)
            skipped = done.stdout.count(b": skipped: attribution too long")
            before += ATTRIBUTION_TOO_LONG_BEFORE[package]
            now += skipped
            attributions = [entry[3].decode("cp" + page).rstrip()
                            for entry in entries_of(self.scratch.read("sagmax.dat")).values()]
            self.assertGreater(len(attributions), 100, package)
            cut = [name for name in attributions
                   if (LONE_INITIAL.search(name) and not ROMAN_NUMERAL.search(name))
                   or name.count("(") > name.count(")") or name.count("[") > name.count("]")]
            self.assertEqual(cut, [], package)
        self.assertLessEqual(now * 4, before, f"{now} skipped for their attribution, {before} before")


class ImportFailures(ImportTestCase):
    def assert_failed_and_unchanged(self, done, cause, status=1):
        self.assertEqual((done.returncode, done.stderr.decode("latin-1")),
                         (status, f"sagmax: {cause}\n"))
        self.assertEqual(done.stdout, b"")
        self.assert_no_temporary_file()

    def test_failures_name_their_cause_and_change_nothing(self):
        self.scratch.write("good.txt", b"A fine maxim.\n")
        before = self.scratch.listing()
        cases = [
            (("good.txt", "missing.txt"), f"cannot open 'missing.txt': {NO_SUCH_FILE}"),
            ((), "--import needs a file to read, or - for standard input"),
        ]
        for arguments, cause in cases:
            with self.subTest(arguments=arguments):
                self.assert_failed_and_unchanged(self.import_(*arguments), cause)
                self.assertEqual(self.scratch.listing(), before)
        # In a folder that is not the text folder, nothing is made, not even the header.
        for name in ("sagmax.cfg", "sagmax.nfo"):
            self.scratch.delete(name)
        before = self.scratch.listing()
        self.assert_failed_and_unchanged(self.import_("good.txt"),
                                         f"cannot open 'sagmax.cfg': {NO_SUCH_FILE}")
        self.assertEqual(self.scratch.listing(), before)

    def test_standard_input(self):
        done = self.import_("-", stdin=b"From a pipe.\n-- Plumber\n")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(self.scratch.read("sagmax.dat").endswith(
            crlf("", "82:", "From a pipe.", "", "", "Plumber")))

    def test_what_is_not_text_is_named_and_the_rest_comes_in(self):
        # The program itself (an ELF or a PE file), a folder and a file with a NUL inside a quote
        # among three of text, one of them UTF-16, whose NULs are its text's. (Not "nul.txt": on
        # Windows that is the null device.)
        shutil.copy(harness.SAGMAX, self.scratch.file("program"))
        os.mkdir(self.scratch.file("folder"))
        self.scratch.write("gap.txt", b"two\0words\n")
        self.scratch.write("utf16.txt", "Wide.\n".encode("utf-16"))
        self.scratch.write("a.txt", b"First.\n")
        self.scratch.write("b.txt", b"Second.\n")
        done = self.import_("a.txt", "program", "folder", "gap.txt", "utf16.txt", "b.txt")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertEqual(done.stdout.split(b"\n")[:4], [
            b"program: not text (an executable); nothing taken from it",
            b"folder: a folder; nothing taken from it",
            b"gap.txt: not text (holds NUL bytes (the first at byte 4)); nothing taken from it",
            b"utf16.txt: read as UTF-16LE"])
        self.assertTrue(self.scratch.read("sagmax.dat").endswith(
            crlf("", "82:", "First.", "", "", "", "", "83:", "Wide.", "", "", "", "", "84:",
                 "Second.", "", "", "")))

    @skip_on_windows("the test takes the write permission away as a Unix user")
    def test_a_read_only_file_is_not_replaced(self):
        self.scratch.write("good.txt", b"A fine maxim.\n")
        os.chmod(self.scratch.file("sagmax.dat"), 0o444)
        self.addCleanup(os.chmod, self.scratch.file("sagmax.dat"), 0o644)
        before = self.scratch.listing()
        prefix, uid, gid = unprivileged()
        self.scratch.give_to(uid, gid)
        self.assert_failed_and_unchanged(self.import_("good.txt", prefix=prefix),
                                         "'sagmax.dat' is read-only; nothing was written")
        self.assertEqual(self.scratch.listing(), before)

    @skip_on_windows("it has no file-size limit")
    def test_a_file_size_limit_leaves_both_files_as_they_were(self):
        self.scratch.write("big.txt", b"".join(b"Maxim number %d.\n%%\n" % n for n in range(2000)))
        before = self.scratch.listing()
        limit = os.path.getsize(self.scratch.file("sagmax.dat")) // 1024 + 4
        done = self.import_("big.txt", prefix=("sh", "-c", f'ulimit -f {limit} && exec "$0" "$@"'))
        self.assertEqual(done.returncode, 1)
        self.assertRegex(done.stderr, rb"^sagmax: cannot write '[a-z0-9]{8}\.sagmax-tmp':"
                                      rb" File too large\n\Z")
        self.assertEqual(self.scratch.listing(), before)

    @skip_on_windows("it has no mount namespaces")
    @needs_tools("unshare")
    def test_a_full_disk_leaves_both_files_as_they_were(self):
        if os.geteuid() != 0:
            self.skipTest("a small file system of its own needs root, in a mount namespace")
        self.scratch.write("big.txt", b"".join(b"Maxim number %d.\n%%\n" % n for n in range(8000)))
        # All of it inside a mount namespace of its own: the small tmpfs is never seen outside,
        # and it goes with the namespace.
        script = (
            'set -e; mount -t tmpfs -o size=96k tmpfs disk; cp sagmax.cfg sagmax.dat sagmax.nfo disk;'
            ' sha256sum disk/sagmax.cfg disk/sagmax.dat; cd disk;'
            ' set +e; "$@" --import ../big.txt 2>../stderr; echo "status $?"; set -e;'
            ' sha256sum sagmax.cfg sagmax.dat; ls -a')
        os.mkdir(self.scratch.file("disk"))
        done = subprocess.run(["unshare", "-m", "--propagation", "private", "sh", "-c", script,
                               "sh", *command()], cwd=self.scratch.path,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        if done.returncode != 0 and b"status" not in done.stdout:
            self.skipTest(f"no mount namespace here: {done.stderr.decode(errors='replace')}")
        lines = done.stdout.decode().split("\n")
        self.assertEqual(lines[2], "status 1")
        self.assertEqual([line.split()[0] for line in lines[0:2]],
                         [line.split()[0] for line in lines[3:5]])
        self.assertEqual(sorted(lines[5:-1]), [".", "..", "sagmax.cfg", "sagmax.dat",
                                               "sagmax.nfo"])
        self.assertRegex(self.scratch.read("stderr"),
                         rb"^sagmax: cannot write '[a-z0-9]{8}\.sagmax-tmp': No space left"
                         rb" on device\n\Z")

    @skip_on_windows("the lock test holds the header with flock")
    def test_a_break_while_waiting_for_the_lock_or_reading_input_changes_nothing(self):
        self.scratch.write("good.txt", b"A fine maxim.\n")
        before = self.scratch.listing()
        with open(self.scratch.file("sagmax.nfo"), "rb") as header:
            fcntl.flock(header, fcntl.LOCK_EX)
            waiting = subprocess.Popen(command("--import", "good.txt"), cwd=self.scratch.path,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, start_new_session=True)
            self.assertTrue(wait_until_asleep(waiting.pid), "the import never waited for the lock")
            waiting.send_signal(signal.SIGINT)
            out, err = waiting.communicate(timeout=PATIENCE)
        self.assertEqual((waiting.returncode, out, err), (
            130, b"", b"sagmax: interrupted; sagmax.dat and sagmax.cfg left as they were\n"))
        reading = subprocess.Popen(command("--import", "-"), cwd=self.scratch.path,
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, start_new_session=True)
        reading.stdin.write(b"Half a quote that never")
        reading.stdin.flush()
        self.assertTrue(wait_until_asleep(reading.pid), "the import never waited for its input")
        reading.send_signal(signal.SIGINT)
        out, err = reading.communicate(timeout=PATIENCE)
        self.assertEqual(reading.returncode, 130, err)
        self.assertEqual(self.scratch.listing(), before)


@skip_on_windows("breaks and kills are POSIX signals")
class ImportUnderSignals(ImportTestCase):
    """A break or a kill at a random moment leaves the old files or the new ones, each whole."""

    ROUNDS = 40

    def setUp(self):
        super().setUp()
        self.scratch.write("big.txt", b"".join(
            b"Maxim number %d, with a few more words.\n\t-- Sage %d\n%%\n" % (n, n)
            for n in range(20000)))
        self.old = self.both_files()
        self.started = time.monotonic()
        done = self.import_("big.txt")
        self.seconds = time.monotonic() - self.started
        self.assertEqual(done.returncode, 0, done.stderr)
        self.new = self.both_files()
        self.assertNotEqual(self.old, self.new)

    def one_round(self, signal_number, delay):
        self.scratch.write("sagmax.dat", self.old[0])
        self.scratch.write("sagmax.cfg", self.old[1])
        process = subprocess.Popen(command("--import", "big.txt"), cwd=self.scratch.path,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, start_new_session=True)
        time.sleep(delay)
        process.send_signal(signal_number)
        _, err = process.communicate(timeout=60)
        dat, cfg = self.both_files()
        self.assertIn(dat, (self.old[0], self.new[0]), "a mix of old and new entries")
        self.assertIn(cfg, (self.old[1], self.new[1]), "a mix of old and new configuration")
        # Line 6 is replaced after the entries, never before.
        if dat == self.old[0]:
            self.assertEqual(cfg, self.old[1])
        return process.returncode, err, dat == self.new[0]

    def test_a_break_at_any_moment(self):
        statuses = set()
        for _ in range(self.ROUNDS):
            status, err, done = self.one_round(signal.SIGINT, random.uniform(0, self.seconds))
            statuses.add(status)
            # A break in the moment before the program has set up its handler ends it as the
            # system does, before it has touched anything.
            self.assertIn(status, (0, 130, -signal.SIGINT), err)
            self.assertEqual(done, status == 0, err)
            self.assert_no_temporary_file()
        self.assertIn(130, statuses)

    def test_a_kill_at_any_moment(self):
        for _ in range(self.ROUNDS):
            status, _, _ = self.one_round(signal.SIGKILL, random.uniform(0, self.seconds))
            self.assertIn(status, (0, -signal.SIGKILL))
        # Temporary files a kill left behind stay as they are: the next import makes its own,
        # and leaves no other.
        self.scratch.write("sagmax.dat", self.old[0])
        self.scratch.write("sagmax.cfg", self.old[1])
        left = self.temporary_files()
        done = self.import_("big.txt")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.both_files(), self.new)
        self.assertEqual(self.temporary_files(), left)


# One quote the sample entry file does not hold.
NEW_QUOTE = b"A brand new maxim.\n"


class LineSixFollowsTheEntries(ImportTestCase):
    """Every import leaves line 6 at the highest entry number, one that adds nothing too: a line
    6 left wrong (by hand, or by an import cut short) is mended by importing again."""

    def test_an_import_that_adds_nothing_mends_a_wrong_line_6(self):
        self.scratch.write("new.txt", NEW_QUOTE)
        self.scratch.write("empty.txt", b"")
        first = self.import_("new.txt")
        self.assertEqual(first.returncode, 0, first.stderr)
        dat = self.scratch.read("sagmax.dat")
        cases = [
            ("new.txt", "50", b"1 read, 0 added, 0 skipped, 1 already present"),
            ("new.txt", "90", b"1 read, 0 added, 0 skipped, 1 already present"),
            ("empty.txt", "81", b"0 read, 0 added, 0 skipped, 0 already present"),
        ]
        for source, wrong, counts in cases:
            with self.subTest(source=source, line_6=wrong):
                self.scratch.write("sagmax.cfg", config(entryCount=wrong))
                done = self.import_(source)
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                self.assertEqual(done.stdout, b"sagmax.cfg:6: entry count " + wrong.encode()
                                 + b", now 82\nsagmax --import: " + counts + b"\n")
                self.assertEqual(self.both_files(), (dat, config(entryCount="82")))
                self.assert_no_temporary_file()


@skip_on_windows("strace traces Linux system calls")
@unittest.skipIf(emulated(), "a trace of the emulator is not one of the program")
@needs_tools("strace")
class ImportOnTheDisk(ImportTestCase):
    """What the import asks of the system, seen in a trace of its system calls: both new files
    are on the disk before either is renamed, the entry file is renamed first, and the folder
    is written out after each rename, so neither a kill nor a power cut between the two renames
    leaves a line 6 that counts entries the file does not hold."""

    RENAMES = "rename,renameat,renameat2"

    def setUp(self):
        super().setUp()
        self.scratch.write("new.txt", NEW_QUOTE)
        self.old = self.both_files()
        # Both files as an import that is not traced leaves them.
        whole = self.new_scratch()
        whole.write("new.txt", NEW_QUOTE)
        done = self.import_("new.txt", directory=whole.path)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.new = whole.read("sagmax.dat"), whole.read("sagmax.cfg")
        self.assertNotEqual(self.new, self.old)

    def traced_import(self, *options):
        """Imports new.txt under strace; gives the run and the trace's lines."""
        trace_folder = self.new_scratch(sample=False)
        trace = trace_folder.file("trace")
        done = run_program(["strace", "-f", "-qq", "-o", trace, *options,
                            *command("--import", "new.txt")],
                           cwd=self.scratch.path, stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=120, start_new_session=True, env=traced_environment())
        return done, trace_folder.read("trace").decode("latin-1").split("\n")

    def test_each_new_file_is_synced_before_the_renames_and_the_folder_after_each(self):
        done, trace = self.traced_import("-y", "-e", f"trace=fsync,fdatasync,{self.RENAMES}")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        folder = os.path.realpath(self.scratch.path)
        events = []
        for line in trace:
            synced = re.search(r"\b(?:fsync|fdatasync)\(\d+<([^>]*)>\)", line)
            renamed = re.search(r"\brename(?:at2?)?\(.*?\"([^\"]*)\".*?\"([^\"]*)\"", line)
            if synced:
                path = synced.group(1)
                events.append(("sync", "." if path == folder else os.path.basename(path)))
            elif renamed:
                events.append(("rename", *(os.path.basename(name) for name in renamed.groups())))
        renames = [i for i, event in enumerate(events) if event[0] == "rename"]
        self.assertEqual([events[i][2] for i in renames], ["sagmax.dat", "sagmax.cfg"], events)
        before, between, after = (events[:renames[0]], events[renames[0] + 1:renames[1]],
                                  events[renames[1] + 1:])
        for i in renames:
            self.assertRegex(events[i][1], TEMPORARY_NAME)
            self.assertIn(("sync", events[i][1]), before, events)
        self.assertIn(("sync", "."), between, events)
        self.assertIn(("sync", "."), after, events)

    def test_the_entry_file_is_written_a_block_at_a_time_not_an_entry_at_a_time(self):
        self.scratch.write("new.txt", "".join(f"Quote number {n}.\n%\n" for n in range(2000))
                           .encode())
        done, trace = self.traced_import("-y", "-e", "trace=write,writev,pwrite64")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertIn(b"2000 added", done.stdout)
        # The entry file's staged copy is the first file the import writes; the configuration's
        # follows it.
        staged = [re.search(r"write\(\d+<([^>]*" + re.escape(TEMPORARY_SUFFIX) + r")>", line)
                  for line in trace]
        names = [match.group(1) for match in staged if match]
        self.assertTrue(names, "\n".join(trace))
        writes = [line for line in trace if "<" + names[0] + ">" in line]
        # 2000 entries, about 70 KiB, after the sample's 40: a few blocks, not an entry's call
        # or two each.
        self.assertGreater(len(writes), 0, "\n".join(trace))
        self.assertLess(len(writes), 10, "\n".join(writes))

    def test_a_kill_between_the_renames_leaves_new_entries_that_line_6_does_not_count_yet(self):
        # The second rename is never made: the process is killed as it asks for it.
        done, trace = self.traced_import(
            "-e", f"trace={self.RENAMES}",
            "-e", f"inject={self.RENAMES}:error=EIO:signal=KILL:when=2")
        self.assertEqual(done.returncode, -signal.SIGKILL, "\n".join(trace))
        # The new entries, and line 6 as it was: a run picks from 1 to 81 still, among entries
        # that are as they were.
        dat, cfg = self.both_files()
        self.assertEqual(cfg, self.old[1])
        self.assertEqual(dat, self.new[0])
        self.assertTrue(dat.startswith(self.old[0]))
        run = run_program(command(), cwd=self.scratch.path, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=60, start_new_session=True)
        self.assertEqual((run.returncode, run.stderr), (0, b""))
        # Importing again finds the quote present and counts it.
        again = self.import_("new.txt")
        self.assertEqual((again.returncode, again.stderr), (0, b""))
        self.assertEqual(again.stdout, b"sagmax.cfg:6: entry count 81, now 82\nsagmax --import: 1"
                                       b" read, 0 added, 0 skipped, 1 already present\n")
        self.assertEqual(self.both_files(), self.new)
        # The killed import's new configuration is left for the check to name and the sysop to
        # remove: nothing takes a file it finds for its own.
        left = [name for name in os.listdir(self.scratch.path) if name.endswith(TEMPORARY_SUFFIX)]
        self.assertEqual(len(left), 1, left)
        self.assertEqual(self.scratch.read(left[0]), self.new[1])
        self.assertIn(f"{left[0]}: warning: a temporary file left by a sagmax run or --import"
                      .encode(), self.check().stdout)


@unittest.skipUnless(REFERENCE, "no program built for this machine to compare with")
class SameBytesAsTheBuildForThisMachine(ImportTestCase):
    def test_the_import_writes_the_same_bytes(self):
        sources = {
            "web.txt": "\u201cCaf\u00e9\u201d \u2014 \u00fcber\u2026\nsecond\n\u2014 Ren\u00e9\n%\n"
                       "b\bbo\bol\bld\tand   _\bu\n%\n\u263a \u4e2d\n".encode(),
            "old.txt": "Se\xf1or\r\n\r\nOtro p\xe1rrafo.\r\n".encode("latin-1"),
            # Encodings told from the text, as each build tells them.
            "koi8.txt": ("\u041b\u044e\u0431\u043e\u0432\u044c \u0441\u0438\u043b\u044c"
                         "\u043d\u0435\u0435 \u0441\u043c\u0435\u0440\u0442\u0438.\n"
                         "-- \u041d\u0430\u0440\u043e\u0434\n").encode("koi8_r"),
            "cp850.txt": "\u00dcber Z\u00e4une springt der Fuchs, gr\u00fc\u00dft "
                         "die H\u00fchner.\n-- Volksmund\n".encode("cp850"),
            "long.txt": b"".join(b"Maxim %d is a rather longer maxim that needs two lines of"
                                 b" the box.\n  -- Someone, Book %d (1990)\n%%\n" % (n, n)
                                 for n in range(300)),
        }
        outcomes = []
        for program in (REFERENCE, None):
            scratch = self.new_scratch()
            for name, data in sources.items():
                scratch.write(name, data)
            arguments = ["--import", "--verbose", *sources]
            line = [program, *arguments] if program else command(*arguments)
            done = run_program(line, cwd=scratch.path, stdin=subprocess.DEVNULL,
                               capture_output=True, timeout=120)
            outcomes.append((done.returncode, done.stdout.replace(b"\r\n", b"\n"), done.stderr,
                             scratch.read("sagmax.dat"), scratch.read("sagmax.cfg")))
        self.assertEqual(outcomes[1], outcomes[0])


if __name__ == "__main__":
    unittest.main()
