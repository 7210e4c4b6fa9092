"""Every committed data table is what its committed script makes from Debian's own sources on
this machine today: nobody edited one by hand, and each script was run after its last change."""

import os
import shutil
import subprocess
import sys
import tempfile
import typing
import unittest

from harness import IN_CI

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Table(typing.NamedTuple):
    name: str
    script: str
    # The folder of the sources the script reads, given it as its first argument; None when it
    # asks a program (glibc's iconv) instead.
    sources: typing.Optional[str]
    needed: tuple
    package: str
    committed: str
    # True when the script writes the table to a file named after the sources, else to its
    # standard output.
    to_file: bool = False


FONT_FAMILIES = ("Uni2", "FullGreek", "CyrSlav")

TABLES = [
    Table("letter forms", "src/text/make_letter_forms.py", "/usr/share/unicode",
          ("UnicodeData.txt", "CompositionExclusions.txt"), "unicode-data",
          "src/text/letter_forms_table.inc"),
    Table("ASCII spellings", "src/text/make_ascii_spellings.py", "/usr/share/unicode/cldr",
          (os.path.join("common", "transforms", "Latin-ASCII.xml"),
           os.path.join("common", "supplemental", "characters.xml")), "unicode-cldr-core",
          "src/text/ascii_spellings_table.inc"),
    Table("8-bit encodings", "src/text/make_eight_bit_tables.py", None, (), "libc-bin",
          "src/text/eight_bit_tables.inc"),
    Table("preview fonts", "scripts/make-preview-fonts.py", "/usr/share/consolefonts",
          tuple(f"{family}-VGA{height}.psf.gz" for family in FONT_FAMILIES for height in (8, 14)),
          "console-setup-linux", "src/preview/bitmap_font_data.cc", to_file=True),
]


def made_by(table, scratch):
    command = [sys.executable, os.path.join(REPO, table.script)]
    if table.sources:
        command.append(table.sources)
    if table.to_file:
        made = os.path.join(scratch, os.path.basename(table.committed))
        subprocess.run([*command, made], check=True, capture_output=True)
        with open(made, "rb") as f:
            return f.read()
    return subprocess.run(command, check=True, capture_output=True).stdout


class CommittedTablesAreTheScriptsOutput(unittest.TestCase):
    def test_each_script_makes_its_committed_table_byte_for_byte(self):
        for table in TABLES:
            with self.subTest(table=table.name):
                if table.sources is None and not (shutil.which("iconv")
                                                  and sys.platform.startswith("linux")):
                    self.skipTest("needs glibc's iconv")
                missing = [name for name in table.needed
                           if not os.path.exists(os.path.join(table.sources, name))]
                if missing:
                    message = f"{', '.join(missing)} not installed (package {table.package})"
                    # scripts/install-deps.sh installs the package, so in CI a missing file is
                    # a fault.
                    if IN_CI:
                        self.fail(message + "; scripts/install-deps.sh installs it")
                    self.skipTest(message)
                with tempfile.TemporaryDirectory() as scratch:
                    made = made_by(table, scratch)
                with open(os.path.join(REPO, table.committed), "rb") as f:
                    committed = f.read()
                self.assertEqual(committed, made, f"run {table.script} and commit its output")


if __name__ == "__main__":
    unittest.main()
