"""The import's committed 8-bit tables are what src/text/make_eight_bit_tables.py makes from
glibc's iconv on this machine: nobody edited them by hand."""

import os
import shutil
import subprocess
import sys
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class CommittedTablesAreTheScriptsOutput(unittest.TestCase):
    @unittest.skipUnless(shutil.which("iconv") and sys.platform.startswith("linux"),
                         "needs glibc's iconv")
    def test_script_makes_the_committed_tables_byte_for_byte(self):
        made = subprocess.run([sys.executable,
                               os.path.join(REPO, "src", "text", "make_eight_bit_tables.py")],
                              check=True, capture_output=True).stdout
        with open(os.path.join(REPO, "src", "text", "eight_bit_tables.inc"), "rb") as f:
            committed = f.read()
        self.assertEqual(committed, made, "run src/text/make_eight_bit_tables.py and commit its output")


if __name__ == "__main__":
    unittest.main()
