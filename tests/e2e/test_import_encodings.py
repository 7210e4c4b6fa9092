"""sagmax --import reads each source in its own encoding: UTF-8, UTF-16 with its mark, the board
code pages and the Windows, ISO 8859 and KOI8 encodings, told from the text or named with
--from; Debian's German, Russian and Polish fortunes saved in their usual 8-bit encodings come
in as the same entries as from UTF-8."""

import glob
import os
import shutil
import subprocess
import unittest

from harness import IN_CI, ScratchTestCase, command, emulated, run_program
from test_import import entries_of, counts_of

FORTUNES = "/usr/share/games/fortunes"

# Each language's collection, the board's code page for it and the encodings its files are
# commonly saved in, with Python's name for each to tell which quotes it can hold.
LANGUAGES = (
    ("de", "fortunes-de", "850", (("CP850", "cp850"), ("WINDOWS-1252", "cp1252"),
                                  ("ISO-8859-15", "iso8859_15"))),
    ("ru", "fortunes-ru", "866", (("KOI8-R", "koi8_r"), ("WINDOWS-1251", "cp1251"),
                                  ("CP866", "cp866"))),
    ("pl", "fortunes-pl", "852", (("ISO-8859-2", "iso8859_2"), ("WINDOWS-1250", "cp1250"),
                                  ("CP852", "cp852"))),
)


def texts_of(folder, package):
    names = sorted(path for path in glob.glob(os.path.join(FORTUNES, folder, "*"))
                   if os.path.isfile(path) and not os.path.islink(path)
                   and not path.endswith((".dat", ".u8")))
    if not names:
        if IN_CI:
            raise AssertionError(f"{package} is not installed; scripts/install-deps.sh does it")
        raise unittest.SkipTest(f"{package} is not installed")
    return names


def holdable(text, codec):
    """The quotes of a fortune file that an encoding can hold, as a fortune file again."""
    kept = []
    for quote in text.split("\n%\n"):
        try:
            quote.encode(codec)
        except UnicodeEncodeError:
            continue
        kept.append(quote)
    return "\n%\n".join(kept)


class ImportTestCase(ScratchTestCase):
    def import_(self, *arguments, directory=None):
        return run_program(command("--import", *arguments), cwd=directory or self.scratch.path,
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=600)

    def entries(self):
        return list(entries_of(self.scratch.read("sagmax.dat")).values())


class NamedAndToldEncodings(ImportTestCase):
    """Small files: what the report says of each, and what comes in."""

    def setUp(self):
        super().setUp()
        self.scratch.write("sagmax.dat", b"")

    def test_each_file_is_read_as_named_or_told_and_the_report_says_how(self):
        german = "Gr\u00fc\u00dfe aus M\u00fcnchen, sch\u00f6ne \u00c4pfel und S\u00fc\u00dfes.\n"
        russian = "\u041c\u0438\u0440 \u0442\u0440\u0443\u0434 \u043c\u0430\u0439.\n"
        self.scratch.write("ansi.txt", german.encode("cp1252"))
        self.scratch.write("dos.txt", german.replace("\n", " Eins.\n").encode("cp850"))
        self.scratch.write("wide.txt", german.replace("\n", " Zwei.\n").encode("utf-16"))
        self.scratch.write("wide-be.txt", b"\xfe\xff" + german.replace("\n", " Drei.\n")
                           .encode("utf-16-be"))
        self.scratch.write("bom.txt", b"\xef\xbb\xbf" + german.replace("\n", " Vier.\n").encode())
        self.scratch.write("koi8.txt", russian.encode("koi8_r"))
        # è is French, č Czech: the bytes alone cannot say which.
        self.scratch.write("close.txt", b"tr\xe8s\n")
        self.scratch.write("odd.txt", b"\xff\xfeA\x00B")
        self.scratch.write("none.txt", b"word\xb0\xb1\xb2word and \xdb\xdc\xdd\xde inside\n")
        done = self.import_("--code-page", "850", "ansi.txt", "dos.txt", "wide.txt", "wide-be.txt",
                            "bom.txt", "close.txt", "odd.txt", "none.txt", "--from", "KOI8-R",
                            "koi8.txt", "--from=iso-8859-2", "close.txt")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertEqual(done.stdout.decode().split("\n")[:10], [
            "ansi.txt: read as WINDOWS-1252",
            "dos.txt: read as CP850",
            "wide.txt: read as UTF-16LE",
            "wide-be.txt: read as UTF-16BE",
            "close.txt: reads as WINDOWS-1252 or as WINDOWS-1250, which give different text "
            "(import it with --from WINDOWS-1252 or --from WINDOWS-1250); nothing taken from it",
            "odd.txt: UTF-16 with an odd number of bytes; nothing taken from it",
            "none.txt: not UTF-8, and no 8-bit encoding reads it as text (name its encoding with "
            "--from); nothing taken from it",
            "koi8.txt: read as KOI8-R",
            "close.txt: read as ISO-8859-2",
            "sagmax.cfg:6: entry count 81, now 6"])
        # Each as the board's code page has it (c for the č it lacks), the Cyrillic one skipped
        # as 850 lacks its letters.
        texts = [entry[0] for entry in self.entries()]
        self.assertEqual(texts, [german.strip().encode("cp850")] + [
            german.replace("\n", f" {n}.").encode("cp850") for n in ("Eins", "Zwei", "Drei", "Vier")
        ] + [b"trcs"])
        self.assertIn(b"1 Cyrillic: needs --code-page 866", done.stdout)

    def test_bytes_a_named_encoding_does_not_define_skip_their_quote(self):
        # 81 is nothing in Windows-1252; the quote with it is not stored with a stand-in.
        self.scratch.write("a.txt", b"One \x81 here.\n\nTwo fine \xe9t\xe9s.\n")
        done = self.import_("--verbose", "--from", "windows-1252", "a.txt")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertIn(b"a.txt:1: skipped: bytes its encoding does not define: ", done.stdout)
        self.assertEqual([entry[0] for entry in self.entries()], [b"Two fine \x82t\x82s."])
        self.assertIn(b"1 bytes its encoding does not define", done.stdout)

    def test_an_unknown_name_fails_and_names_the_known_ones(self):
        self.scratch.write("a.txt", b"Text.\n")
        before = self.scratch.read("sagmax.dat"), self.scratch.read("sagmax.cfg")
        for arguments in (("--from", "EBCDIC", "a.txt"), ("a.txt", "--from"), ("--from=", "a.txt")):
            done = self.import_(*arguments)
            self.assertEqual(done.returncode, 1, arguments)
            self.assertEqual(done.stdout, b"")
            self.assertTrue(done.stderr.startswith(b"sagmax: --from takes the name of an encoding: "
                                                   b"UTF-8, UTF-16LE, UTF-16BE, CP437, "), done.stderr)
            self.assertIn(b"WINDOWS-1252, ISO-8859-1", done.stderr)
            self.assertEqual((self.scratch.read("sagmax.dat"), self.scratch.read("sagmax.cfg")),
                             before)


class OneQuoteALine(ImportTestCase):
    def test_lines_takes_each_line_of_the_files_after_it_as_a_quote(self):
        self.scratch.write("sagmax.dat", b"")
        lines = "Less is more. \u2014 Mies\n\u201cNo.\u201d\u2013Anon\nStay hungry ~ Jobs\n"
        self.scratch.write("para.txt", lines.encode())
        self.scratch.write("list.txt", lines.encode("cp1252"))
        done = self.import_("para.txt", "--lines", "list.txt")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertEqual(self.entries(), [
            # The paragraph: one quote, its lines kept, the last read as no attribution.
            [b"Less is more. - Mies", b'"No."-Anon', b"Stay hungry ~ Jobs", b""],
            [b"Less is more.", b"", b"", b"Mies"],
            [b'"No."', b"", b"", b"Anon"],
            [b"Stay hungry", b"", b"", b"Jobs"]])
        self.assertIn(b"list.txt: read as WINDOWS-1252\n", done.stdout)


# Whole collections, nine times over: minutes under an emulator, past the suite's limit. The
# build for this machine and the Windows build import them; the emulated builds' imports are
# compared byte for byte with this machine's in test_import.
@unittest.skipIf(emulated(), "whole collections take too long under an emulator")
class ConvertedCollections(ImportTestCase):
    def convert(self, folder, package, iconv_name, codec):
        """Writes each file's quotes the encoding holds as UTF-8 and converted by iconv; returns
        both lists of names."""
        originals, converted = [], []
        for path in texts_of(folder, package):
            with open(path, encoding="utf-8") as f:
                text = holdable(f.read(), codec)
            base = os.path.basename(path)
            original = base + ".utf8"
            with open(self.scratch.file(original), "w", encoding="utf-8", newline="") as f:
                f.write(text)
            done = subprocess.run(["iconv", "-f", "UTF-8", "-t", iconv_name,
                                   self.scratch.file(original)], capture_output=True, check=True)
            self.scratch.write(base + "." + iconv_name.lower(), done.stdout)
            originals.append(original)
            converted.append(base + "." + iconv_name.lower())
        return originals, converted

    def imported(self, page, *names):
        if self.scratch.exists("sagmax.dat"):
            self.scratch.delete("sagmax.dat")
        self.scratch.write("sagmax.dat", b"")
        done = self.import_("--code-page", page, *names)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        return self.entries(), done.stdout

    def test_each_converted_collection_imports_as_its_utf8_original(self):
        for folder, package, page, encodings in LANGUAGES:
            for iconv_name, codec in encodings:
                with self.subTest(package=package, encoding=iconv_name):
                    originals, converted = self.convert(folder, package, iconv_name, codec)
                    expected, _ = self.imported(page, *originals)
                    self.assertGreater(len(expected), 500)
                    named, report = self.imported(page, "--from", iconv_name, *converted)
                    self.assertEqual(named, expected)
                    told, report = self.imported(page, *converted)
                    same = sum(1 for entry in told if entry in expected)
                    print(f"{package} {iconv_name}: {same} of {len(expected)} entries without "
                          f"--from, {len(told) - same} others")
                    self.assertEqual(same, len(told), "only entries of the original come in")
                    self.assertGreaterEqual(same * 100, len(expected) * 99, report.decode())
                    for name in converted:
                        self.scratch.delete(name)
                    for name in originals:
                        self.scratch.delete(name)


if __name__ == "__main__":
    unittest.main()
