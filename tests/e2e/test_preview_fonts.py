"""The preview's committed bitmap fonts are what scripts/make-preview-fonts.py makes from
Debian's console fonts today: nobody edited them by hand, and the script was run after its
last change."""

import os
import subprocess
import sys
import tempfile
import unittest

from harness import IN_CI

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FONTS = "/usr/share/consolefonts"
NEEDED = tuple(f"{family}-VGA{height}.psf.gz" for family in ("Uni2", "FullGreek")
               for height in (8, 14))


class CommittedFontsAreTheScriptsOutput(unittest.TestCase):
    def test_script_makes_the_committed_file_byte_for_byte(self):
        missing = [name for name in NEEDED if not os.path.exists(os.path.join(FONTS, name))]
        if missing:
            message = f"{', '.join(missing)} not installed (package console-setup-linux)"
            # scripts/install-deps.sh installs the package, so in CI a missing font is a fault.
            if IN_CI:
                self.fail(message + "; scripts/install-deps.sh installs it")
            self.skipTest(message)
        with tempfile.TemporaryDirectory() as scratch:
            made = os.path.join(scratch, "bitmap_font_data.cc")
            subprocess.run([sys.executable, os.path.join(REPO, "scripts", "make-preview-fonts.py"),
                            FONTS, made], check=True, capture_output=True)
            with open(made, "rb") as f:
                want = f.read()
        with open(os.path.join(REPO, "src", "preview", "bitmap_font_data.cc"), "rb") as f:
            committed = f.read()
        self.assertEqual(committed, want, "run scripts/make-preview-fonts.py and commit the result")


if __name__ == "__main__":
    unittest.main()
