"""Whole runs of sagmax without a terminal: the good run on the sample files, a known entry in
the screens, and the error exit's pause and cause line."""

import re
import signal
import unittest

from harness import (BANNER, BLANKS_AFTER_COPY, BLANKS_AROUND_COPY, CRLF, ERROR_NOTICE, ESC,
                     NO_SUCH_FILE, STATUS, Scratch, ScratchTestCase, StartedRun, config, crlf,
                     on_windows, run_concurrently, run_without_terminal, sample_config)

B3 = b"\xb3"
BODY_LENGTH = 327


def fixed(text, width):
    return text[:width].ljust(width, b" ")


def screen_lines(data):
    """The lines of a screen file, which must end every line with CR LF."""
    assert data.endswith(CRLF), "the last line ends with CR LF"
    return data[: -len(CRLF)].split(CRLF)


def mono_fields(mono):
    """The three text fields and the attribution as they stand in the MONO screen's box."""
    lines = screen_lines(mono)
    return (lines[9][19:74], lines[10][19:74], lines[11][19:74], lines[13][51:74])


class ScreenChecks:
    """Assertions on the three screens that hold for any entry."""

    def assertMonoShows(self, mono, system_name, entry):
        lines = screen_lines(mono)
        self.assertEqual(len(lines), 20)
        self.assertEqual(len(mono), 707 + len(system_name))
        self.assertEqual(lines[2], b" " * 9 + system_name + b" - Maxims for the Heart")
        for number in (10, 11, 12, 13, 14):
            line = lines[number - 1]
            self.assertEqual(len(line), 76, f"MONO line {number}")
            self.assertEqual((line[17:18], line[75:76]), (B3, B3), f"box edges, line {number}")
        t1, t2, t3, attribution = entry
        self.assertEqual(mono_fields(mono),
                         (fixed(t1, 55), fixed(t2, 55), fixed(t3, 55), fixed(attribution, 23)))
        self.assertEqual(lines[13][18:51], b" " * 33, "nothing stands left of the attribution")
        self.assertEqual(lines[19], b"@PAUSE@")

    def assertAnsiShows(self, ansi, system_name, entry):
        lines = screen_lines(ansi)
        self.assertEqual(len(lines), 20)
        self.assertEqual(len(ansi), 975 + len(system_name))
        self.assertIn(b" " * 9 + system_name + ESC + b"[0;1;37m - Maxims for the Heart", lines[2])
        t1, t2, t3, attribution = entry
        for number, text in ((10, t1), (11, t2), (12, t3)):
            self.assertTrue(
                lines[number - 1].endswith(ESC + b"[1;32m" + fixed(text, 55) + ESC + b"[1;34m "
                                           + B3), f"ANSI line {number}")
        self.assertTrue(lines[13].endswith(ESC + b"[1;31m" + b" " * 33 + fixed(attribution, 23)
                                           + ESC + b"[1;34m " + B3))

    def assertRipShows(self, rip, header, entry):
        self.assertEqual(rip[: len(header)], header, "the RIP screen starts with sagmax.nfo")
        body = rip[len(header):]
        self.assertEqual(len(body), BODY_LENGTH)
        lines = screen_lines(body)
        t1, t2, t3, attribution = entry
        self.assertEqual(lines[0], ESC + b"[1;37m@CLS@")
        self.assertEqual(lines[1:4], [ESC + b"[1;32m" + fixed(t, 55) for t in (t1, t2, t3)])
        self.assertEqual(lines[5], ESC + b"[1;31m" + b" " * 32 + fixed(attribution, 23))
        self.assertEqual(lines[8:], [ESC + b"[0;37m@PAUSE@", ESC + b"[1;37m@CLS@"])


def sample_entries(data):
    """Every (text1, text2, text3, attribution) that follows a key line in an entry file."""
    lines = data.split(CRLF)
    return {tuple(lines[i + 1:i + 5]) for i, line in enumerate(lines)
            if re.fullmatch(rb" *\d+: *", line) and i + 4 < len(lines)}


class GoodRunOnTheSampleFiles(ScratchTestCase, ScreenChecks):
    def setUp(self):
        super().setUp()
        self.config_lines = sample_config()
        self.before = self.scratch.listing()
        self.run = run_without_terminal(self.scratch.path)

    def test_prints_banner_blanks_and_status_and_ends_well(self):
        self.assertEqual(self.run.status, 0, self.run.stderr)
        self.assertEqual(self.run.stdout,
                         crlf(*BANNER, *BLANKS_AROUND_COPY, *BLANKS_AFTER_COPY, *STATUS))
        self.assertNotIn(ESC, self.run.stdout)
        self.assertEqual(self.run.stderr, b"")

    def test_writes_the_three_screens_and_nothing_else(self):
        mono_path = self.config_lines["monoPath"]
        ansi_path = self.config_lines["ansiPath"]
        rip_path = self.config_lines["ripCopyTail"].strip()
        after = self.scratch.listing()
        self.assertEqual(sorted(set(after) - set(self.before)),
                         sorted([mono_path, ansi_path, rip_path]))
        for name, data in self.before.items():
            self.assertEqual(after[name], data, f"{name} is left as it was")
        self.assertFalse(self.scratch.exists("ripscrn.dat"))

        name = self.config_lines["systemName"].encode("latin-1")
        entry = mono_fields(after[mono_path])
        self.assertNotEqual(entry, (b" " * 55,) * 3 + (b" " * 23,), "an entry was found")
        shown = [e for e in sample_entries(after["sagmax.dat"])
                 if (fixed(e[0], 55), fixed(e[1], 55), fixed(e[2], 55), fixed(e[3], 23)) == entry]
        self.assertTrue(shown, f"the MONO box shows an entry of sagmax.dat: {entry!r}")
        self.assertMonoShows(after[mono_path], name, shown[0])
        self.assertAnsiShows(after[ansi_path], name, shown[0])
        self.assertRipShows(after[rip_path], after["sagmax.nfo"], shown[0])


class OlderScreens(ScratchTestCase):
    def test_longer_older_screens_are_replaced_not_appended_to(self):
        sample = sample_config()
        paths = (sample["monoPath"], sample["ansiPath"], sample["ripCopyTail"].strip())
        for path in paths:
            self.scratch.write(path, b"old screen\r\n" * 500)
        run = run_without_terminal(self.scratch.path)
        self.assertEqual(run.status, 0, run.stderr)
        name_length = len(sample["systemName"])
        header_length = len(self.scratch.read("sagmax.nfo"))
        lengths = [len(self.scratch.read(path)) for path in paths]
        self.assertEqual(lengths,
                         [707 + name_length, 975 + name_length, header_length + BODY_LENGTH])


KNOWN = (b"Early to bed and early to rise, and a line that runs on past the box",
         b"  makes a sysop healthy,",
         b"wealthy and wise.",
         b"Benjamin Franklin, printer and postmaster")
OTHER = (b"Well done", b"is better", b"than well said.", b"Benjamin Franklin")
BLANK = (b"", b"", b"", b"")


def entry_file(*entries):
    """An entry file with a heading and the given (key, entry) pairs, CR LF line ends."""
    data = b"Maxims for the test\r\n\r\n"
    for key, entry in entries:
        data += key + CRLF + CRLF.join(entry) + CRLF + CRLF
    return data


class KnownEntry(ScratchTestCase, ScreenChecks):
    # name, configuration, entry file, the entry the screens show
    CASES = [
        ("key 1 of two entries", config(systemName="Test Board", entryCount="1"),
         entry_file((b"2:", OTHER), (b"  1:  ", KNOWN)), KNOWN),
        ("entry count 0 picks entry 1", config(systemName="Test Board", entryCount="0"),
         entry_file((b"1:", KNOWN), (b"2:", OTHER)), KNOWN),
        ("configuration with CR-only line ends",
         config(line_end="\r", systemName="Test Board", entryCount="1"),
         entry_file((b"1:", KNOWN)), KNOWN),
        # Files from Unix editors work: a lone LF ends a line too.
        ("entry file with LF-only line ends", config(systemName="Test Board", entryCount="1"),
         entry_file((b"2:", OTHER), (b"1:", KNOWN)).replace(CRLF, b"\n"), KNOWN),
        ("configuration with LF-only line ends",
         config(line_end="\n", systemName="Test Board", entryCount="1"),
         entry_file((b"1:", KNOWN)), KNOWN),
        ("no entry with the key", config(systemName="Test Board", entryCount="1"),
         entry_file((b"2:", OTHER), (b"01:", KNOWN), (b"1 :", KNOWN)), BLANK),
        ("empty entry file", config(systemName="Test Board", entryCount="1"), b"", BLANK),
        ("negative count, keys with a minus sign",
         config(systemName="Test Board", entryCount="-3"), entry_file((b"2:", OTHER)), BLANK),
    ]

    def test_the_screens_show_the_picked_entry(self):
        def run_case(case):
            _, configuration, entries, _ = case
            scratch = self.new_scratch()
            scratch.write("sagmax.cfg", configuration)
            scratch.write("sagmax.dat", entries)
            return scratch, run_without_terminal(scratch.path)

        sample = sample_config()
        for case, outcome in run_concurrently(run_case, self.CASES):
            name, _, _, shown = case
            with self.subTest(name):
                if isinstance(outcome, Exception):
                    raise outcome
                scratch, run = outcome
                self.assertEqual((run.status, run.stderr), (0, b""))
                self.assertMonoShows(scratch.read(sample["monoPath"]), b"Test Board", shown)
                self.assertAnsiShows(scratch.read(sample["ansiPath"]), b"Test Board", shown)
                self.assertRipShows(scratch.read(sample["ripCopyTail"].strip()),
                                    scratch.read("sagmax.nfo"), shown)
                self.assertFalse(scratch.exists("ripscrn.dat"))

    def test_blank_fields_leave_57_spaces_inside_the_box(self):
        self.scratch.write("sagmax.cfg", config(entryCount="1"))
        self.scratch.write("sagmax.dat", b"")
        run = run_without_terminal(self.scratch.path)
        self.assertEqual(run.status, 0, run.stderr)
        lines = screen_lines(self.scratch.read(sample_config()["monoPath"]))
        for number in (10, 11, 12, 14):
            self.assertEqual(lines[number - 1][17:], B3 + b" " * 57 + B3, f"line {number}")


def end_a_run(case):
    """Runs sagmax once as the case says; gives its exit status."""
    _, sample, signal_number = case
    scratch = Scratch(sample=sample)
    try:
        started = StartedRun(scratch.path)
        try:
            if signal_number is not None:
                if not started.wait_for_output(b"Exiting SagMax.\r\n"):
                    raise AssertionError("the error notice never came")
                started.send(signal_number)
            return started.finish().status
        finally:
            started.kill()
    finally:
        scratch.remove()


class ExitStatus(unittest.TestCase):
    """Batch files, cron mail and BBS events test these numbers: they must never move."""

    # how the run ends, whether it has the sample files, the signal sent in the error pause
    CASES = [
        ("good run", True, None, 0),
        ("error exit", False, None, 1),
    ]
    if not on_windows():
        CASES += [
            ("break key", False, signal.SIGINT, 130),
            ("ended by SIGTERM", False, signal.SIGTERM, 128 + 15),
            ("ended by SIGUSR1", False, signal.SIGUSR1, 128 + 10),
        ]

    def test_each_way_of_ending_gives_its_own_status(self):
        cases = [case[:3] for case in self.CASES]
        for (name, _, _, status), (_, outcome) in zip(self.CASES,
                                                      run_concurrently(end_a_run, cases)):
            with self.subTest(name):
                if isinstance(outcome, Exception):
                    raise outcome
                self.assertEqual(outcome, status)


class ErrorExitWithoutTerminal(ScratchTestCase):
    def test_waits_five_seconds_and_names_the_cause(self):
        self.scratch.delete("sagmax.cfg")
        run = run_without_terminal(self.scratch.path)
        self.assertEqual(run.status, 1)
        self.assertGreaterEqual(run.seconds, 4.9)
        self.assertLess(run.seconds, 8)
        self.assertEqual(run.stderr, f"sagmax: cannot open 'sagmax.cfg': {NO_SUCH_FILE}\n".encode())
        self.assertEqual(run.stdout, crlf(*BANNER, *ERROR_NOTICE))


if __name__ == "__main__":
    unittest.main()
