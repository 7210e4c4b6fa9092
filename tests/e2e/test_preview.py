"""sagmax --preview [N]: the page shows the screens a run picking entry N writes, read from the
same files as a run reads them; it fails as a run fails, and it writes nothing."""

import os
import pty
import unittest

from harness import (DATA, ScratchTestCase, changes, config, crlf, run_without_terminal,
                     sample_config, skip_on_windows, unprivileged)
from preview_page import Page, preview

TOP_EDGE = "┌" + "─" * 57 + "┐"
BOTTOM_EDGE = "└" + "─" * 57 + "┘"
HEADING_PHRASE = " - Maxims for the Heart"
# The longest line the files are read with.
LONGEST_LINE = 32766


def sample_entry(number):
    """The four lines under key number in the shipped entry file, read plainly: the key
    line trimmed of spaces, the last such key winning."""
    with open(os.path.join(DATA, "sagmax.dat"), "rb") as f:
        lines = f.read().decode("cp437").split("\r\n")
    at = max(i for i, line in enumerate(lines) if line.strip(" ") == f"{number}:")
    return lines[at + 1 : at + 5]


def with_files(scratch, files):
    for name, data in files.items():
        if data is None:
            scratch.delete(name)
        elif data == "folder":
            scratch.delete(name)
            os.mkdir(scratch.file(name))
        else:
            scratch.write(name, data)


class PreviewTestCase(ScratchTestCase):
    def preview_unchanged(self, scratch, *arguments):
        """Runs the preview and checks that it left the folder exactly as it was."""
        before = scratch.listing()
        done = preview(scratch.path, *arguments)
        self.assertEqual(changes(before, scratch.listing()), ([], []), "files the preview wrote")
        return done


class ShowsTheEntry(PreviewTestCase):
    """For every fixture, each text screen holds the heading, the frame and the entry's lines
    in their columns."""

    def check_screens(self, page, system_name, entry):
        texts = [field[:55].ljust(55) for field in entry[:3]]
        attribution = entry[3][:23].ljust(23)
        fits = len(system_name) <= 80 - 9 - len(HEADING_PHRASE)
        for screen in ("mono", "ansi"):
            with self.subTest(screen=screen):
                tops = [line for line in range(1, 26) if page.at(screen, line, 18, 59) == TOP_EDGE]
                # A heading longer than a line scrolls the MONO screen up; the ANSI screen
                # places its lines and so stays in place.
                self.assertEqual(len(tops), 1, f"one top edge: {tops}")
                top = tops[0]
                if fits or screen == "ansi":
                    self.assertEqual(top, 9)
                self.assertEqual(page.at(screen, top + 6, 18, 59), BOTTOM_EDGE)
                for line in range(top + 1, top + 6):
                    self.assertEqual(page.at(screen, line, 18, 1) + page.at(screen, line, 76, 1),
                                     "││", f"sides on line {line}")
                for line, text in zip((top + 1, top + 2, top + 3), texts):
                    self.assertEqual(page.at(screen, line, 20, 55), text, f"line {line}")
                self.assertEqual(page.at(screen, top + 5, 52, 23), attribution)
                if fits:
                    self.assertEqual(page.text(screen, 3).rstrip(),
                                     " " * 9 + system_name + HEADING_PHRASE)

    def test_fixtures(self):
        fitting_name = "N" * (80 - 9 - len(HEADING_PHRASE))
        longest_name = ("The Longest Board " * 2000)[:LONGEST_LINE]
        cases = [
            # what, files over the samples, N, system name, the entry's four lines
            *((f"sample entry {n}", {}, str(n), "The Lamplight BBS", sample_entry(n))
              for n in (1, 41, 81)),
            ("no entry with the key", {
                "sagmax.cfg": config(entryCount="3"),
                "sagmax.dat": crlf("1:", "a", "b", "c", "d"),
            }, "2", "The Lamplight BBS", ["", "", "", ""]),
            ("a system name that just fits line 3", {
                "sagmax.cfg": config(systemName=fitting_name),
            }, "7", fitting_name, sample_entry(7)),
            ("a system name of the longest line", {
                "sagmax.cfg": config(systemName=longest_name),
            }, "7", longest_name, sample_entry(7)),
            ("fields longer than the box, markup and high bytes", {
                "sagmax.cfg": config(entryCount="1", monoPath="m&amp;'s.asc"),
                "sagmax.dat": crlf("1:", "<b>&amp;</b> " + "w" * 60, "\xe1\xfe\xb0\xdb",
                                   "  \"quoted\" & 'single'",
                                   "an attribution longer than its field"),
            }, "1", "The Lamplight BBS", ["<b>&amp;</b> " + "w" * 60, "ß■░█",
                                          "  \"quoted\" & 'single'",
                                          "an attribution longer than its field"]),
        ]
        for what, files, number, system_name, entry in cases:
            with self.subTest(what):
                scratch = self.new_scratch()
                with_files(scratch, files)
                done = self.preview_unchanged(scratch, number)
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                page = Page(done.stdout)
                self.assertEqual(sorted(page.screens), ["ansi", "mono"])
                for screen in page.screens.values():
                    self.assertEqual([len(row) for row in screen], [80] * 25)
                self.check_screens(page, system_name, entry)
                mono_path = sample_config()["monoPath"]
                if "sagmax.cfg" in files:
                    mono_path = files["sagmax.cfg"].decode("cp437").split("\r\n")[2]
                self.assertEqual(page.headings[0], "MONO screen: " + mono_path)
                self.assertEqual(page.outside_references(), [])

    def test_without_n_it_shows_an_entry_a_run_can_pick(self):
        scratch = self.scratch
        scratch.write("sagmax.cfg", config(entryCount="3"))
        scratch.write("sagmax.dat", crlf(*(line for n in (1, 2, 3) for line in
                                          (f"{n}:", f"text of {n}", "", "", f"by {n}"))))
        done = self.preview_unchanged(scratch)
        self.assertEqual(done.returncode, 0, done.stderr)
        page = Page(done.stdout)
        shown = page.at("ansi", 10, 20, 9)
        self.assertIn(shown, ("text of 1", "text of 2", "text of 3"))
        self.assertEqual(page.at("mono", 10, 20, 9), shown)


class BadNumbers(PreviewTestCase):
    def test_no_page_and_a_cause(self):
        not_pickable = ("sagmax: no run can pick entry {}: with 81 entries on line 6 of "
                        "sagmax.cfg, a run picks from 1 to 81\n")
        not_a_number = "sagmax: --preview wants an entry number, not '{}'\n"
        cases = [
            # N, the entry count, the cause
            ("0", "81", not_pickable.format("0")),
            ("82", "81", not_pickable.format("82")),
            ("-1", "81", not_pickable.format("-1")),
            ("99999999999999", "81", not_pickable.format("99999999999999")),
            # Past the largest number a run can pick, however many entries line 6 counts.
            ("40000", "32767", "sagmax: no run can pick entry 40000: with 32767 entries on line 6"
                               " of sagmax.cfg, a run picks from 1 to 32767\n"),
            ("2", "-3", "sagmax: no run can pick entry 2: with -3 entries on line 6 of "
                        "sagmax.cfg, a run picks from -2 to 0\n"),
            ("x", "81", not_a_number.format("x")),
            ("1.5", "81", not_a_number.format("1.5")),
            ("+3", "81", not_a_number.format("+3")),
            ("", "81", not_a_number.format("")),
            ("-", "81", not_a_number.format("-")),
            ("--check", "81", not_a_number.format("--check")),
        ]
        for number, count, cause in cases:
            with self.subTest(number=number, count=count):
                scratch = self.new_scratch()
                scratch.write("sagmax.cfg", config(entryCount=count))
                done = self.preview_unchanged(scratch, number)
                self.assertEqual((done.returncode, done.stdout, done.stderr.decode()),
                                 (1, b"", cause))

    def test_a_negative_count_picks_negative_numbers(self):
        self.scratch.write("sagmax.cfg", config(entryCount="-3"))
        self.scratch.write("sagmax.dat", crlf("-2:", "minus two", "", "", "nobody"))
        done = self.preview_unchanged(self.scratch, "-2")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(Page(done.stdout).at("ansi", 10, 20, 9), "minus two")


class UnreadableFiles(PreviewTestCase):
    """The preview fails with the cause a run gives on the same files, and writes nothing."""

    def test_the_runs_own_causes(self):
        # Without the configuration or the entry there are no screens to show; a run that
        # fails on anything else is shown on the page, under its cause.
        cases = [
            ("no configuration", {"sagmax.cfg": None}, False),
            ("no entry file", {"sagmax.dat": None}, False),
            # A run no more creates a missing header than the preview does.
            ("no header", {"sagmax.nfo": None}, True),
            ("a configuration of five lines", {"sagmax.cfg": crlf("a", "", "m", "a", " r")}, False),
            ("an entry file that is a folder", {"sagmax.dat": "folder"}, False),
            ("a header one byte short", {"sagmax.nfo": b"!" * 436}, True),
            ("a key with three lines under it", {
                "sagmax.cfg": config(entryCount="1"), "sagmax.dat": crlf("1:", "a", "b", "c")},
             False),
        ]
        for what, files, shown in cases:
            with self.subTest(what):
                ran, looked = self.new_scratch(), self.new_scratch()
                for scratch in (ran, looked):
                    with_files(scratch, files)
                run = run_without_terminal(ran.path)
                done = self.preview_unchanged(looked, "1")
                self.assertEqual(run.status, 1, "the run fails too")
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr, run.stderr)
                self.assertEqual(bool(done.stdout), shown)
                if shown:
                    self.assertEqual(Page(done.stdout).run_failure,
                                     run.stderr.decode().removeprefix("sagmax: ").rstrip("\n"))

    @skip_on_windows("the permission bits are POSIX ones, and setpriv runs as another user")
    def test_files_that_may_not_be_read(self):
        prefix, uid, gid = unprivileged()
        for name in ("sagmax.cfg", "sagmax.dat", "sagmax.nfo"):
            with self.subTest(name):
                ran, looked = self.new_scratch(), self.new_scratch()
                for scratch in (ran, looked):
                    os.chmod(scratch.file(name), 0o200)
                    scratch.give_to(uid, gid)
                run = run_without_terminal(ran.path, prefix=prefix)
                before = looked.listing()
                done = preview(looked.path, "1", prefix=prefix)
                self.assertEqual(changes(before, looked.listing()), ([], []))
                self.assertEqual((run.status, done.returncode), (1, 1))
                # The header is the only one of them without which screens can still be shown.
                self.assertEqual(bool(done.stdout), name == "sagmax.nfo")
                self.assertEqual(done.stderr, run.stderr)
                self.assertIn(b"Permission denied", done.stderr)


@skip_on_windows("a pseudo-terminal is no Windows console")
class OnATerminal(PreviewTestCase):
    def test_says_how_to_redirect_and_prints_no_page(self):
        leader, follower = pty.openpty()
        try:
            done = preview(self.scratch.path, "42", stdout=follower)
            os.close(follower)
            follower = None
            shown = b""
            try:
                while chunk := os.read(leader, 4096):
                    shown += chunk
            except OSError:
                pass
        finally:
            if follower is not None:
                os.close(follower)
            os.close(leader)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(shown, b"")
        self.assertIn(b"sagmax --preview 42 > preview.html", done.stderr)


if __name__ == "__main__":
    unittest.main()
