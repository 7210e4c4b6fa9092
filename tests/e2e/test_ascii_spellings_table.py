"""The import's committed table of ASCII spellings is what src/text/make_ascii_spellings.py
makes from the Unicode CLDR data that Debian ships: nobody edited it by hand, and the script
was run after its last change."""

import os
import subprocess
import sys
import unittest

from harness import IN_CI

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CLDR = "/usr/share/unicode/cldr"
NEEDED = (os.path.join("common", "transforms", "Latin-ASCII.xml"),
          os.path.join("common", "supplemental", "characters.xml"))


class CommittedTableIsTheScriptsOutput(unittest.TestCase):
    def test_script_makes_the_committed_table_byte_for_byte(self):
        missing = [name for name in NEEDED if not os.path.exists(os.path.join(CLDR, name))]
        if missing:
            message = f"{', '.join(missing)} not installed (package unicode-cldr-core)"
            # scripts/install-deps.sh installs the package, so in CI a missing file is a fault.
            if IN_CI:
                self.fail(message + "; scripts/install-deps.sh installs it")
            self.skipTest(message)
        made = subprocess.run([sys.executable,
                               os.path.join(REPO, "src", "text", "make_ascii_spellings.py"), CLDR],
                              check=True, capture_output=True).stdout
        with open(os.path.join(REPO, "src", "text", "ascii_spellings_table.inc"), "rb") as f:
            committed = f.read()
        self.assertEqual(committed, made,
                         "run src/text/make_ascii_spellings.py and commit its output")


if __name__ == "__main__":
    unittest.main()
