"""sagmax --check: one finding per mistake, in the form compilers use, and never a write."""

import dataclasses
import os
import re
import subprocess
import typing
import unittest

from harness import (COMMAND, CONFIG_FIELDS, DATA, NO_SUCH_FILE, Scratch, ScratchTestCase, config,
                     crlf, on_windows, recoding_advice, skip_on_windows,
                     run_concurrently, run_program, sample_config, unprivileged)

SAMPLE = sample_config()
with open(os.path.join(DATA, "sagmax.nfo"), "rb") as shipped_header:
    HEADER = shipped_header.read()

CLEAN_REPORT = (
    'sagmax.cfg:1: system name "The Lamplight BBS"',
    'sagmax.cfg:2: reserved line "maxims for the heart", not used',
    'sagmax.cfg:3: MONO screen "sagmono.asc", in the folder ".", which exists and is writable',
    'sagmax.cfg:4: ANSI screen "sagansi.ans", in the folder ".", which exists and is writable',
    'sagmax.cfg:5: RIP copy tail " sagrip.rip": RIP screen "sagrip.rip", in the folder ".",'
    " which exists and is writable",
    "sagmax.cfg:6: entry count 81",
    f"sagmax.nfo: RIP header of {len(HEADER)} bytes, the length this build expects",
    "sagmax.dat: 81 entries found, numbered 1 to 81",
    "sagmax.dat: a run picks from 1 to 81",
    "sagmax --check: 0 errors, 0 warnings",
)


def check(directory, prefix=(), stdout=subprocess.PIPE, arguments=()):
    """Runs sagmax --check as cron would, with no terminal and nothing to read."""
    return run_program([*prefix, *COMMAND, "--check", *arguments], cwd=directory, stdin=subprocess.DEVNULL,
                       stdout=stdout, stderr=subprocess.PIPE, start_new_session=True,
                       timeout=60)


def report_lines(done):
    return done.stdout.decode("latin-1").split("\n")[:-1]


with open(os.path.join(DATA, "sagmax.dat"), "rb") as sample_entries:
    SAMPLE_ENTRIES = sample_entries.read()


def entries(*numbers, text="Well done"):
    """Ordinary five-line entries for the given numbers, in that order."""
    lines = []
    for number in numbers:
        lines += [f"{number}:", f"{text} {number}", "is better", "than well said.", "Ben", ""]
    return lines


@dataclasses.dataclass
class Case:
    name: str
    # Files put into the scratch directory before the check; None deletes the sample file.
    files: dict
    # The whole line the report must hold.
    line: str
    status: int
    # The last line: the counts.
    counts: str = ""
    # Made in the scratch directory before the check: prepare(scratch).
    prepare: typing.Optional[typing.Callable] = None
    # More arguments for sagmax --check.
    arguments: tuple = ()
    # (text, start): exactly one line of the report holds text, and it begins with start.
    once: tuple = ()


def dat(*lines):
    return {"sagmax.dat": crlf(*lines)}


def cfg_and_dat(count, *lines):
    return {"sagmax.cfg": config(entryCount=str(count)), "sagmax.dat": crlf(*lines)}


CASES = [
    Case("gap in the numbering", cfg_and_dat(4, *entries(1, 2, 4)),
         "sagmax.dat: error: entry 3 is missing; a run that picks it shows a blank box", 1,
         "1 error, 0 warnings"),
    Case("count larger than the last entry", cfg_and_dat(5, *entries(1, 2, 3)),
         "sagmax.dat: error: entries 4 and 5 are missing; a run that picks one of them shows a"
         " blank box", 1),
    Case("line 6 should follow the entries", cfg_and_dat(5, *entries(1, 2, 3)),
         "sagmax.cfg:6: note: line 6 should say 3, the highest entry number in sagmax.dat", 1),
    Case("count smaller than the last entry", cfg_and_dat(2, *entries(1, 2, 3)),
         "sagmax.dat:13: warning: entry 3: above the entry count, 2 on line 6 of the"
         " configuration; never shown", 0, "0 errors, 1 warning"),
    Case("text line that reads as a key",
         cfg_and_dat(2, "1:", "Fish and visitors", "  2:", "after three days.", "Ben", "",
                     *entries(2)),
         'sagmax.dat:3: error: entry 1: text line 2 reads as the key "2:"; a run that picks 1'
         " shows it as text, one that picks 2 takes it as a key", 1),
    Case("duplicated key", cfg_and_dat(2, *entries(1, 2, 2)),
         'sagmax.dat:13: warning: entry 2: the key "2:" is matched 2 times (first at line 7);'
         " a run shows the last, at line 13", 0),
    Case("text line wider than the box",
         cfg_and_dat(1, "1:", "Early to bed and early to rise makes a man healthy and wealthy",
                     "b", "c", "Ben"),
         "sagmax.dat:2: warning: entry 1: text line 1 is 62 characters; callers see the first 55"
         ' and lose "wealthy"', 0),
    Case("attribution wider than the box",
         cfg_and_dat(1, "1:", "a", "b", "c", "Benjamin Franklin, printer"),
         "sagmax.dat:5: warning: entry 1: the attribution is 26 characters; callers see the first"
         ' 23 and lose "ter"', 0),
    Case("last entry cut short", cfg_and_dat(2, *entries(1), "2:", "Lost time", "is never"),
         "sagmax.dat:7: error: entry 2: the file ends 2 lines after its key, before the entry's"
         " four lines; a run that picks 2 fails (input past end)", 1),
    Case("line over the length limit", cfg_and_dat(1, *entries(1), "x" * 40000, *entries(2)),
         "sagmax.dat:7: error: this line cannot be read (longer than 32766 bytes, line too long):"
         " every run fails here, and nothing after it is checked", 1),
    Case("key with a leading zero", cfg_and_dat(1, "01:", "a", "b", "c", "d", *entries(1)),
         'sagmax.dat:1: warning: line "01:" reads like a key, but no run matches it; the key of'
         ' entry 1 is "1:"', 0),
    Case("entry file missing", {"sagmax.dat": None},
         f"sagmax.dat: error: cannot open 'sagmax.dat': {NO_SUCH_FILE}; every run fails",
         1),
    Case("MONO screen in a missing folder", {"sagmax.cfg": config(monoPath="text/sagmono.asc")},
         'sagmax.cfg:3: error: the folder "text" does not exist; every run fails writing the MONO'
         " screen", 1),
    Case("ANSI screen over the entry file", {"sagmax.cfg": config(ansiPath="sagmax.dat")},
         "sagmax.cfg:4: error: the ANSI screen path on line 4 of sagmax.cfg leads to sagmax's own"
         " 'sagmax.dat'; every run fails before writing a screen", 1),
    Case("copy tail without its space", {"sagmax.cfg": config(ripCopyTail="sagrip.rip")},
         "sagmax.cfg:5: error: cannot join the RIP screen: destination runs into 'ripscrn.dat';"
         " every run fails before writing a screen", 1),
    Case("copy tail of 96 characters", {"sagmax.cfg": config(ripCopyTail=" " + "r" * 95)},
         "sagmax.cfg:5: error: cannot join the RIP screen: copy command longer than 124"
         " characters; every run fails before writing a screen", 1),
    Case("copy tail naming the header", {"sagmax.cfg": config(ripCopyTail=" sagmax.nfo")},
         "sagmax.cfg:5: error: the RIP screen destination on line 5 of sagmax.cfg leads to"
         " sagmax's own 'sagmax.nfo'; every run fails before writing a screen", 1),
    Case("entry count written in hexadecimal", {"sagmax.cfg": config(entryCount="&H51")},
         'sagmax.cfg:6: entry count 81, written "&H51"', 0, "0 errors, 0 warnings"),
    Case("entry count with a fraction", {"sagmax.cfg": config(entryCount="81.4")},
         'sagmax.cfg:6: entry count 81, written "81.4"', 0),
    Case("entry count of 0", cfg_and_dat(0, *entries(1)),
         "sagmax.cfg:6: warning: an entry count of 0 makes every run pick entry 1", 0),
    Case("configuration of five lines",
         {"sagmax.cfg": crlf(*(SAMPLE[field] for field in CONFIG_FIELDS[:5]))},
         "sagmax.cfg: error: the file has 5 lines, and a run needs six; every run fails (cannot"
         " read a number from 'sagmax.cfg': input past end)", 1),
    Case("entry count out of range", {"sagmax.cfg": config(entryCount="40000")},
         "sagmax.cfg:6: error: cannot read a number from 'sagmax.cfg': overflow; every run fails",
         1),
    Case("header missing", {"sagmax.nfo": None},
         f"sagmax.nfo: error: cannot open 'sagmax.nfo': {NO_SUCH_FILE}; every run fails before"
         " writing a screen", 1),
    Case("header one byte short", {"sagmax.nfo": HEADER[:-1]},
         f"sagmax.nfo: error: 'sagmax.nfo' is {len(HEADER) - 1} bytes, expected {len(HEADER)}:"
         " wrong length; every run fails before writing a screen", 1),
    # What callers see of UTF-8 text, as the report's bytes read one for one.
    # A file saved as UTF-16 is one error at its name, said once, and one run cause.
    Case("configuration saved as UTF-16",
         {"sagmax.cfg": config().decode("latin-1").encode("utf-16")},
         "sagmax.cfg: error: 'sagmax.cfg' is saved as UTF-16 (Notepad's \"Unicode\"), which"
         " sagmax does not read; save it again with the encoding ANSI or UTF-8; every run fails",
         1, "1 error, 0 warnings"),
    Case("entry file saved as UTF-16 without a mark",
         {"sagmax.dat": SAMPLE_ENTRIES
          .decode("latin-1").encode("utf-16-le")},
         "sagmax.dat: error: 'sagmax.dat' is saved as UTF-16 (Notepad's \"Unicode\"), which"
         " sagmax does not read; save it again with the encoding ANSI or UTF-8; every run fails",
         1, "1 error, 0 warnings"),
    # Notepad's "UTF-8 with BOM" is named as what it is.
    Case("configuration with a UTF-8 byte-order mark",
         {"sagmax.cfg": b"\xef\xbb\xbf" + config()},
         "sagmax.cfg:1: warning: the file begins with a UTF-8 byte-order mark (Notepad's \"UTF-8"
         " with BOM\"), which every run copies into the screens' heading before the system name;"
         " save the file again with the encoding UTF-8 or ANSI", 0, "0 errors, 1 warning"),
    Case("entry file with a UTF-8 byte-order mark",
         {"sagmax.dat": b"\xef\xbb\xbf" + SAMPLE_ENTRIES},
         "sagmax.dat:1: warning: the file begins with a UTF-8 byte-order mark (Notepad's \"UTF-8"
         " with BOM\"), whose three bytes a run reads as the start of the first line; save the"
         " file again with the encoding UTF-8 or ANSI", 0, "0 errors, 1 warning"),
    Case("system name saved as UTF-8", {"sagmax.cfg": config(systemName="Caf\xc3\xa9 BBS")},
         'sagmax.cfg:1: warning: the system name is UTF-8 text, which callers see as "'
         + "Caf\u251c\u2310".encode("utf-8").decode("latin-1")
         + ' BBS"; save the file in code page 437 (' + recoding_advice(437) + ')', 0,
         "0 errors, 1 warning"),
    Case("maxim saved as UTF-8", cfg_and_dat(1, "1:", "Caf\xc3\xa9 au lait", "b", "c", "Ben"),
         'sagmax.dat:2: warning: entry 1: text line 1 is UTF-8 text, which callers see as "'
         + "Caf\u251c\u2310".encode("utf-8").decode("latin-1")
         + ' au lait"; save the file in code page 437 (' + recoding_advice(437) + '), or bring the'
         " quotes in with sagmax --import", 0, "0 errors, 1 warning"),
    # A Cyrillic board's callers see the same bytes as other letters, and are told of its own
    # code page.
    Case("maxim saved as UTF-8 for a board on code page 866",
         cfg_and_dat(1, "1:", "\xd0\x9c\xd0\xb8\xd1\x80", "b", "c", "Ben"),
         'sagmax.dat:2: warning: entry 1: text line 1 is UTF-8 text, which callers see as "'
         + "\u2568\u042c\u2568\u2555\u2564\u0410".encode("utf-8").decode("latin-1")
         + '"; save the file in code page 866 (' + recoding_advice(866) + '), or bring the'
         " quotes in with sagmax --import", 0, "0 errors, 1 warning",
         arguments=("--code-page", "866")),
    Case("first configuration line over the length limit",
         {"sagmax.cfg": b"n" * 32767 + config()[len(SAMPLE["systemName"]):]},
         "sagmax.cfg:1: error: cannot read 'sagmax.cfg': line too long; every run fails", 1),
    Case("CR CR LF line ends",
         {"sagmax.cfg": config(entryCount="1"),
          "sagmax.dat": b"1:\r\r\na\r\r\nb\r\r\nc\r\r\nd\r\r\n"},
         "sagmax.dat:2: error: entry 1: text line 1 is an empty line that the reader finds inside"
         " the line end CR CR LF of line 1; a run that picks 1 shows it, and the entry's lines"
         " move down one", 1),
    Case("Ctrl-Z before a later duplicate meant to win",
         {"sagmax.cfg": config(entryCount="1"),
          "sagmax.dat": crlf(*entries(1)) + b"\x1a" + crlf(*entries(1, text="Meant"))},
         "sagmax.dat:7: error: entry 1: this key line comes after the Ctrl-Z at line 7, so no run"
         " reads it; a run that picks 1 shows the entry at line 1", 1, "1 error, 1 warning"),
    Case("attribution that reads like the next key",
         cfg_and_dat(3, *entries(1, 2), "3:", "t1", "t2", "t3", "2::"),
         'sagmax.dat:17: error: entry 3: the attribution "2::" reads like a key, so the entry has'
         " only three lines; a run that picks 3 shows it as the attribution", 1),
    Case("key written again inside its entry",
         cfg_and_dat(5, *entries(1, 2, 3, 4), "5:", "t1", "t2", "5:", "t4"),
         "sagmax.dat:28: error: entry 5: this key line is text line 3 of the entry that line 25"
         " starts, so a run that picks 5 never takes it as a key", 1),
    # The real key wins, but a run that picks 1 shows " 2:" to callers.
    Case("key-like text line before the real key, which wins",
         cfg_and_dat(2, "1:", " 2:", "b", "c", "d", "", "2:", "e", "f", "g", "h"),
         'sagmax.dat:2: error: entry 1: text line 1 reads as the key "2:"; a run that picks 1'
         " shows it to callers as text line 1", 1, "1 error, 1 warning"),
    # Every pick shows what was written, so none of these is an error.
    Case("key line inside a draft past the count",
         cfg_and_dat(2, "3:", " 2:", "x", "y", "z", *entries(1, 2)),
         "sagmax.dat:1: warning: entry 3: above the entry count, 2 on line 6 of the"
         " configuration; never shown", 0, "0 errors, 2 warnings"),
    Case("entry count of -1", cfg_and_dat(-1, *entries(0)),
         "sagmax.dat: a run picks from 0", 0, "0 errors, 1 warning"),
    # The highest number found is below 0 here, so no bound taken from an empty file may stand.
    Case("negative keys only", cfg_and_dat(-1, *entries(-5, -3)),
         "sagmax.dat: 2 entries found, numbered -5 to -3", 1, "1 error, 3 warnings"),
    # A key with not one line after it: the entry a run matches there has none of its four.
    Case("key on the last line", cfg_and_dat(2, *entries(1), "2:"),
         "sagmax.dat:7: error: entry 2: the file ends 0 lines after its key, before the entry's"
         " four lines; a run that picks 2 fails (input past end)", 1, "1 error, 0 warnings"),
    Case("key on the last line, without a line end",
         {"sagmax.cfg": config(entryCount="2"), "sagmax.dat": crlf(*entries(1)) + b"2:"},
         "sagmax.dat:7: error: entry 2: the file ends 0 lines after its key, before the entry's"
         " four lines; a run that picks 2 fails (input past end)", 1, "1 error, 0 warnings"),
    # Blank lines after a Ctrl-Z hide nothing, however many spaces they hold.
    Case("lines of spaces after a Ctrl-Z",
         {"sagmax.cfg": config(entryCount="1"),
          "sagmax.dat": crlf(*entries(1)) + b"\x1a   \r\n  \r\n\r\n    "},
         "sagmax.dat: 1 entry found, numbered 1", 0, "0 errors, 0 warnings"),
    # Entry 2's key is entry 1's second text line, so the line after it is shown by a run that
    # picks 1 and by one that picks 2; it is one line to save again, named once.
    Case("UTF-8 line shown by two picks",
         cfg_and_dat(2, "1:", "a", "2:", "Caf\xc3\xa9 au lait", "c", "Ben", "e", "f"),
         "sagmax.dat: a run picks from 1 to 2", 1, once=("UTF-8", "sagmax.dat:4: warning: ")),
    # A staged name says nothing of the file it was for, so each leftover is named once, with
    # what to do after a run and after an import alike.
    Case("a file left by an import cut short",
         {"sagmax.cfg.sagmax-tmp": config(entryCount="82")},
         "sagmax.cfg.sagmax-tmp: warning: a temporary file left by a sagmax run or --import that"
         " was cut short (killed, or the power failed); no run reads it, and none removes it:"
         " after an import, run the same import again to finish it (what it added is found"
         ' present), then remove "sagmax.cfg.sagmax-tmp"', 0, "0 errors, 1 warning"),
    Case("two files left by an import cut short",
         {"k3x9q0ab.sagmax-tmp": crlf(*entries(1)), "sagmax.cfg.sagmax-tmp": config()},
         "k3x9q0ab.sagmax-tmp: warning: a temporary file left by a sagmax run or --import that"
         " was cut short (killed, or the power failed); no run reads it, and none removes it:"
         " after an import, run the same import again to finish it (what it added is found"
         ' present), then remove "k3x9q0ab.sagmax-tmp"', 0, "0 errors, 2 warnings"),
    Case("screen path that is a folder", {"sagmax.cfg": config(monoPath="text")},
         'sagmax.cfg:3: error: "text" is a folder, not a file; every run fails writing the MONO'
         " screen", 1, prepare=lambda scratch: os.mkdir(scratch.file("text"))),
]


def run_case(case):
    scratch = Scratch()
    try:
        for name, data in case.files.items():
            if data is None:
                scratch.delete(name)
            else:
                scratch.write(name, data)
        if case.prepare:
            case.prepare(scratch)
        before = scratch.listing()
        done = check(scratch.path, arguments=case.arguments)
        return done, before, scratch.listing()
    finally:
        scratch.remove()


class Findings(unittest.TestCase):
    def test_each_mistake_is_one_line_and_sets_the_status(self):
        for case, outcome in run_concurrently(run_case, CASES):
            with self.subTest(case.name):
                if isinstance(outcome, Exception):
                    raise outcome
                done, before, after = outcome
                lines = report_lines(done)
                self.assertIn(case.line, lines, "\n".join(lines))
                self.assertEqual(done.returncode, case.status, "\n".join(lines))
                self.assertEqual(done.stderr, b"")
                self.assertTrue(lines[-1].startswith("sagmax --check: "), lines[-1])
                if case.counts:
                    self.assertEqual(lines[-1], "sagmax --check: " + case.counts)
                if case.once:
                    text, start = case.once
                    holding = [line for line in lines if text in line]
                    self.assertEqual(len(holding), 1, "\n".join(lines))
                    self.assertTrue(holding[0].startswith(start), holding[0])
                # The check only reads: nothing is created, changed or removed.
                self.assertEqual(after, before)

    def test_a_code_page_not_among_the_five_is_refused(self):
        scratch = Scratch()
        try:
            for arguments in (("--code-page", "1252"), ("--code-page",), ("--code-page=",)):
                done = check(scratch.path, arguments=arguments)
                self.assertEqual(done.returncode, 1, arguments)
                self.assertEqual(done.stdout, b"", arguments)
                self.assertEqual(done.stderr,
                                 b"sagmax: --code-page takes 437, 850, 852, 865 or 866\n")
        finally:
            scratch.remove()

    @skip_on_windows("POSIX permissions, and setpriv to run as a user whom they bind")
    def test_a_folder_no_new_file_can_be_made_in_is_an_error_as_the_run_fails(self):
        # 0555 takes the right to write away; 0666 the right to search, without which no file
        # can be made in the folder either.
        prefix, uid, gid = unprivileged()

        def check_and_run(mode):
            scratch = Scratch()
            try:
                os.mkdir(scratch.file("locked"))
                scratch.write("sagmax.cfg", config(ansiPath="locked/sagansi.ans"))
                scratch.give_to(uid, gid)
                os.chmod(scratch.file("locked"), mode)
                done = check(scratch.path, prefix=prefix)
                run = run_program([*prefix, *COMMAND], cwd=scratch.path,
                                  stdin=subprocess.DEVNULL, capture_output=True,
                                  start_new_session=True, timeout=60)
                return done, run
            finally:
                os.chmod(scratch.file("locked"), 0o700)
                scratch.remove()

        for mode, outcome in run_concurrently(check_and_run, (0o555, 0o666)):
            with self.subTest(mode=oct(mode)):
                if isinstance(outcome, Exception):
                    raise outcome
                done, run = outcome
                lines = report_lines(done)
                self.assertEqual(run.returncode, 1, "the run itself fails in this folder")
                self.assertEqual(done.returncode, 1, "\n".join(lines))
                errors = [line for line in lines if line.startswith("sagmax.cfg:4: error: ")]
                # It names the folder, or the screen's path in it.
                self.assertTrue(any("locked" in line for line in errors), "\n".join(lines))
                self.assertFalse([line for line in lines if "not a folder" in line],
                                 "\n".join(lines))
                if mode == 0o555:
                    self.assertIn('sagmax.cfg:4: error: the folder "locked" is not writable; every'
                                  " run fails writing the ANSI screen", lines)

    @skip_on_windows("a symbolic link to a folder needs rights a Windows user seldom has")
    def test_a_folder_reached_through_a_symbolic_link_is_a_folder(self):
        scratch = Scratch()
        self.addCleanup(scratch.remove)
        os.mkdir(scratch.file("screens"))
        os.symlink("screens", scratch.file("linked"))
        scratch.write("sagmax.cfg", config(ansiPath="linked/sagansi.ans"))
        done = check(scratch.path)
        lines = report_lines(done)
        self.assertEqual((done.returncode, done.stderr), (0, b""), "\n".join(lines))
        self.assertFalse([line for line in lines if "not a folder" in line or ": error: " in line],
                         "\n".join(lines))
        self.assertEqual(lines[-1], "sagmax --check: 0 errors, 0 warnings")


def leftover_line(name):
    """The warning that names one temporary file a cut-short run left."""
    return (f"{name}: warning: a temporary file left by a sagmax run or --import that was cut"
            " short (killed, or the power failed); no run reads it, and none removes it: after"
            " an import, run the same import again to finish it (what it added is found"
            f' present), then remove "{name}"')


def make_folders(*names):
    return lambda scratch: [os.mkdir(scratch.file(name)) for name in names]


def link_to(target, name):
    """Puts a symbolic link at name in the scratch folder, leading to target in it."""
    return lambda scratch: os.symlink(scratch.file(target), scratch.file(name))


@dataclasses.dataclass
class LeftoverCase:
    name: str
    # Made before the files are written: prepare(scratch).
    prepare: typing.Callable
    files: dict
    config: dict
    # What the report names, each once: a name, or leftover(scratch) for one known only then.
    leftovers: tuple
    counts: str
    links: bool = False


LEFTOVER_CASES = (
    LeftoverCase("beside a screen in a subfolder", make_folders("text"),
                 {"text/k3x9q0ab.sagmax-tmp": b"half a screen"},
                 {"monoPath": "text/sagmono.asc"}, ("text/k3x9q0ab.sagmax-tmp",),
                 "0 errors, 1 warning"),
    # The run stages beside the file the link leads to, and names that folder in full.
    LeftoverCase("beside the file a screen link leads to",
                 lambda scratch: (os.mkdir(scratch.file("boards")),
                                  link_to("boards/ansi.ans", "sagansi.ans")(scratch)),
                 {"boards/ansi.ans": b"old", "boards/q1w2e3r4.sagmax-tmp": b"new"}, {},
                 (lambda scratch: os.path.join(os.path.realpath(scratch.file("boards")),
                                               "q1w2e3r4.sagmax-tmp"),),
                 "", links=True),
    # The link leads back into the data folder: one folder, so each leftover once.
    LeftoverCase("beside a link into the data folder", link_to("mono.asc", "sagmono.asc"),
                 {"mono.asc": b"old", "a1b2c3d4.sagmax-tmp": b"new"}, {},
                 ("a1b2c3d4.sagmax-tmp",), "", links=True),
    LeftoverCase("two screens in one folder", make_folders("text"),
                 {"text/z9y8x7w6.sagmax-tmp": b"half a screen"},
                 {"monoPath": "text/sagmono.asc", "ansiPath": "text/sagansi.ans"},
                 ("text/z9y8x7w6.sagmax-tmp",), "0 errors, 1 warning"),
    LeftoverCase("a folder by a temporary file's name",
                 make_folders("text", "text/m4n5b6v7.sagmax-tmp", "p0o9i8u7.sagmax-tmp"), {},
                 {"monoPath": "text/sagmono.asc"}, (), "0 errors, 0 warnings"),
)


class LeftoversBesideScreens(unittest.TestCase):
    def test_each_folder_a_run_stages_in_is_looked_in_once(self):
        for case in LEFTOVER_CASES:
            with self.subTest(case.name):
                if case.links and on_windows():
                    self.skipTest("a symbolic link needs rights a Windows user seldom has")
                scratch = Scratch()
                self.addCleanup(scratch.remove)
                case.prepare(scratch)
                for name, data in case.files.items():
                    scratch.write(name, data)
                if case.config:
                    scratch.write("sagmax.cfg", config(**case.config))
                before = scratch.listing()
                done = check(scratch.path)
                lines = report_lines(done)
                report = "\n".join(lines)
                self.assertEqual((done.returncode, done.stderr), (0, b""), report)
                named = [leftover(scratch) if callable(leftover) else leftover
                         for leftover in case.leftovers]
                for name in named:
                    self.assertEqual(lines.count(leftover_line(name)), 1, report)
                # Nothing else is taken for a leftover, and no folder is named twice.
                mentions = [line for line in lines if "sagmax-tmp" in line]
                self.assertEqual(len(mentions), len(named), report)
                if case.counts:
                    self.assertEqual(lines[-1], "sagmax --check: " + case.counts)
                self.assertEqual(scratch.listing(), before)

    @skip_on_windows("POSIX permissions, and setpriv to run as a user whom they bind")
    def test_a_screen_folder_that_cannot_be_listed_is_said(self):
        # Write and search without read: a run still stages there, and no look sees in.
        prefix, uid, gid = unprivileged()
        scratch = Scratch()
        self.addCleanup(scratch.remove)
        os.mkdir(scratch.file("text"))
        scratch.write("text/k3x9q0ab.sagmax-tmp", b"half a screen")
        scratch.write("sagmax.cfg", config(monoPath="text/sagmono.asc"))
        os.chmod(scratch.file("text"), 0o333)
        self.addCleanup(os.chmod, scratch.file("text"), 0o755)
        scratch.give_to(uid, gid)
        done = check(scratch.path, prefix=prefix)
        lines = report_lines(done)
        self.assertIn("text/: error: cannot list the folder 'text/': Permission denied; a"
                      " temporary file that a cut-short run left there cannot be looked for:"
                      " let this user read the folder, and check again", lines, "\n".join(lines))
        self.assertEqual(done.returncode, 1, "\n".join(lines))
        self.assertEqual(lines[-1], "sagmax --check: 1 error, 0 warnings")


class SampleFiles(ScratchTestCase):
    def test_shipped_samples_check_clean(self):
        before = self.scratch.listing()
        done = check(self.scratch.path)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertEqual(tuple(report_lines(done)), CLEAN_REPORT)
        self.assertEqual(self.scratch.listing(), before)

    @skip_on_windows("a pseudo-terminal is a Unix device, not a console")
    def test_check_on_a_terminal_sends_no_control_sequence(self):
        # Imported here: the pseudo-terminal runner belongs with the argument tests.
        from test_arguments import run_on_pseudo_terminal

        status, output = run_on_pseudo_terminal(self.scratch.path, "--check")
        self.assertEqual(status, 0)
        self.assertNotIn(b"\x1b", output)
        self.assertEqual(output.decode("latin-1").split("\r\n")[:-1], list(CLEAN_REPORT))

    @unittest.skipUnless(os.path.exists("/dev/full"), "no /dev/full to make writing fail")
    def test_a_report_that_cannot_be_written_is_an_error(self):
        with open("/dev/full", "wb") as full:
            done = check(self.scratch.path, stdout=full)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr, b"sagmax: cannot write to standard output\n")


class ReadmeSample(ScratchTestCase):
    def test_readme_shows_the_report_on_its_fixture_as_the_program_prints_it(self):
        fixture = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "check")
        for name in ("sagmax.cfg", "sagmax.dat"):
            with open(os.path.join(fixture, name), "rb") as f:
                self.scratch.write(name, f.read())
        done = check(self.scratch.path)
        self.assertEqual(done.returncode, 1)
        with open(os.path.join(DATA, "..", "README.md"), encoding="utf-8") as f:
            readme = f.read()
        section = readme.split("## Checking your files\n", 1)[1].split("\n## ", 1)[0]
        # The last fenced block of the section is the sample report.
        sample = section.split("```\n")[-2]
        self.assertEqual(sample, done.stdout.decode("latin-1"))


class AgreesWithTheRun(ScratchTestCase):
    def test_the_entry_the_check_names_is_the_one_a_run_shows(self):
        # Entry 2's second text line reads as "1:", so with a count of 1, which always picks 1,
        # a run takes it as the key and shows the four lines after it, not the real entry 1. No
        # run picks 2, so the error is about entry 1.
        lines = ["1:", "The real first line", "b", "c", "Ben", "",
                 "2:", "Well done", " 1: ", "stolen one", "stolen two", "stolen three",
                 "stolen name"]
        self.scratch.write("sagmax.cfg", config(entryCount="1"))
        self.scratch.write("sagmax.dat", crlf(*lines))
        done = check(self.scratch.path)
        self.assertEqual(done.returncode, 1)
        report = "\n".join(report_lines(done))
        self.assertIn("sagmax.dat:9: error: entry 1: this line, text line 2 of the entry that line 7"
                      ' starts, which no run shows, reads as the key "1:"', report)
        shown = re.search(r"entry 1: .* a run shows the last, at line (\d+)", report)
        self.assertIsNotNone(shown, report)
        key_line = int(shown.group(1))
        expected = lines[key_line:key_line + 4]

        run = run_program([*COMMAND], cwd=self.scratch.path, stdin=subprocess.DEVNULL,
                          capture_output=True, start_new_session=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        mono = self.scratch.read("sagmono.asc").decode("latin-1").split("\r\n")
        # The box's three text rows and the attribution row, fields as the screen pads them.
        box = [mono[9][19:74], mono[10][19:74], mono[11][19:74], mono[13][51:74]]
        self.assertEqual([field.rstrip() for field in box], expected)
        self.assertNotIn("The real first line", self.scratch.read("sagmono.asc").decode("latin-1"))

    def test_a_key_with_nothing_after_it_is_an_error_and_every_run_that_picks_it_fails(self):
        # With line 6 at 1 every run picks 1, so one run shows what each of them does.
        def check_and_run(dat):
            scratch = Scratch()
            try:
                scratch.write("sagmax.cfg", config(entryCount="1"))
                scratch.write("sagmax.dat", dat)
                done = check(scratch.path)
                run = run_program([*COMMAND], cwd=scratch.path, stdin=subprocess.DEVNULL,
                                  capture_output=True, start_new_session=True, timeout=60)
                return done, run
            finally:
                scratch.remove()

        for dat, outcome in run_concurrently(check_and_run, (b"1:", b"1:\r\n")):
            with self.subTest(dat=dat):
                if isinstance(outcome, Exception):
                    raise outcome
                done, run = outcome
                self.assertEqual((run.returncode, run.stderr),
                                 (1, b"sagmax: cannot read 'sagmax.dat': input past end\n"))
                lines = report_lines(done)
                self.assertEqual(done.returncode, 1, "\n".join(lines))
                self.assertIn("sagmax.dat:1: error: entry 1: the file ends 0 lines after its key,"
                              " before the entry's four lines; a run that picks 1 fails (input"
                              " past end)", lines)
                self.assertEqual(lines[-1], "sagmax --check: 1 error, 0 warnings")


if __name__ == "__main__":
    unittest.main()
