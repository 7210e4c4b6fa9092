"""Folders by any name: a run, --check, --preview and --import work in a folder named outside
the ASCII letters, and a screen path in sagmax.cfg may name one, as the operator wrote it."""

import os
import subprocess
import unittest

from harness import (ScratchTestCase, command, config, crlf, on_windows, run_program,
                     run_without_terminal, sample_config)
from preview_page import preview

SAMPLE = sample_config()
SCREENS = (SAMPLE["monoPath"], SAMPLE["ansiPath"], SAMPLE["ripCopyTail"].strip())
# Cyrillic is outside Windows' ANSI code page 1252, accents are inside it.
FOLDERS = ("Тексты", "Café")
CLEAN_CHECK = b"sagmax --check: 0 errors, 0 warnings\n"


def run(directory, *arguments):
    return run_program(command(*arguments), cwd=directory, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=120, start_new_session=True)


class InAFolderNamedSo(ScratchTestCase):
    sample = False

    def folder(self, name):
        """The sample files in a folder of that name inside a new scratch directory."""
        scratch = self.new_scratch()
        folder = os.path.join(scratch.path, name)
        os.mkdir(folder)
        for sample in ("sagmax.cfg", "sagmax.dat", "sagmax.nfo"):
            os.rename(scratch.file(sample), os.path.join(folder, sample))
        return folder

    def test_every_mode_works_there(self):
        for name in FOLDERS:
            with self.subTest(folder=name):
                folder = self.folder(name)
                done = run_without_terminal(folder)
                self.assertEqual(done.status, 0, done.stderr)
                for screen in SCREENS:
                    self.assertTrue(os.path.isfile(os.path.join(folder, screen)), screen)

                done = run(folder, "--check")
                self.assertEqual(done.returncode, 0, done.stdout)
                self.assertTrue(done.stdout.endswith(CLEAN_CHECK), done.stdout)

                done = preview(folder, "1")
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertIn(b"<html", done.stdout)

                # The source named on the command line in the folder's letters too.
                source = name + ".txt"
                with open(os.path.join(folder, source), "wb") as f:
                    f.write(b"A folder by any name\nkeeps the maxims as well.\n")
                done = run(folder, "--import", source)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertIn(b" 1 added", done.stdout)
                with open(os.path.join(folder, "sagmax.dat"), "rb") as f:
                    self.assertIn(b"keeps the maxims as well.", f.read())


class ScreenPathsThatNameSuchAFolder(ScratchTestCase):
    sample = False

    def rows(self):
        """(the folder's name on the disk, as the configuration's line holds it)."""
        rows = [("Тексты", "Тексты".encode())]
        if on_windows():
            # Notepad's "ANSI": code page 1252 here, which is no UTF-8.
            rows.append(("Café", "Café".encode("cp1252")))
        return rows

    def test_the_screens_go_there_and_the_check_quotes_the_line(self):
        for on_disk, written in self.rows():
            with self.subTest(folder=on_disk):
                scratch = self.new_scratch()
                os.mkdir(scratch.file(on_disk))
                separator = b"\\" if on_windows() else b"/"
                mono = written + separator + b"sagmono.asc"
                lines = config().split(b"\r\n")
                lines[2] = mono
                scratch.write("sagmax.cfg", b"\r\n".join(lines))

                done = run(scratch.path, "--check")
                self.assertEqual(done.returncode, 0, done.stdout)
                self.assertIn(b'"' + mono + b'"', done.stdout)

                done = run_without_terminal(scratch.path)
                self.assertEqual(done.status, 0, done.stderr)
                self.assertTrue(os.path.isfile(os.path.join(scratch.file(on_disk),
                                                            "sagmono.asc")))


if __name__ == "__main__":
    unittest.main()
