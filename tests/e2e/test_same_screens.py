"""A cross-built sagmax and the one built for this machine (SAGMAX_REFERENCE_BIN), run on the
same files, leave the same files (the three screens byte for byte, and no body file), print
the same and end the same.

Every configuration here names one entry (or none, which picks entry 1), so the pick cannot
differ between the two runs."""

import dataclasses
import os
import subprocess
import unittest

from harness import COMMAND, SAMPLE_FILES, Scratch, config, crlf, run_concurrently, run_program

REFERENCE = os.environ.get("SAGMAX_REFERENCE_BIN", "")


# Key 1 many times over, the last one far into the file: the scan crosses many buffer refills
# and must keep the last match.
MANY_ENTRIES = b"".join(
    crlf(f" {number % 7 + 1}: ", f"maxim {number}", "second line", "third line", f"sage {number}")
    for number in range(20000)) + crlf("1:", "the last one", "wins", "", "at the end")


@dataclasses.dataclass
class Case:
    name: str
    # Files put into the scratch directory over the samples.
    files: dict
    # The exit status both runs must have.
    status: int = 0
    # The cause ends with the system's own words, which differ between systems (Wine's
    # "File not found." for "No such file or directory"); only what comes before them is compared.
    cause_ends_with_system_reason: bool = False


CASES = [
    Case("the samples with one entry", {"sagmax.cfg": config(entryCount="1")}),
    Case("long, short and empty fields", {
        "sagmax.cfg": config(entryCount="1", systemName="\xc9\xcd Board \xbb" + "x" * 60),
        "sagmax.dat": crlf("  1:  ", "w" * 70, "", "   three leading spaces",
                            "an attribution longer than its field"),
    }),
    Case("fields of high bytes and escapes", {
        "sagmax.cfg": config(entryCount="1"),
        "sagmax.dat": crlf("1:", "\xb3\xda\xbf\xc0\xd9\xc4\xfa", "\x1b[5m", "\t\x7f", "\xe1"),
    }),
    Case("line ends of every kind, NULs and a Ctrl-Z", {
        "sagmax.cfg": config(entryCount="1"),
        "sagmax.dat": b"1:\r\nlf\nonly\n\rcr only\r\x00nul\x00s\r\n\r\nname\r\n\x1a1:\r\nx\r\n",
    }),
    Case("many entries, the last key 1 wins", {
        "sagmax.cfg": config(entryCount="1"), "sagmax.dat": MANY_ENTRIES,
    }),
    Case("no entry with the key", {
        "sagmax.cfg": config(entryCount="1"), "sagmax.dat": crlf("2:", "a", "b", "c", "d"),
    }),
    Case("a key with only three lines after it", {
        "sagmax.cfg": config(entryCount="1"), "sagmax.dat": crlf("1:", "a", "b", "c"),
    }, status=1),
    Case("a header one byte short", {
        "sagmax.cfg": config(entryCount="1"), "sagmax.nfo": b"!" * 436,
    }, status=1),
    Case("an entry count of 0", {
        "sagmax.cfg": config(entryCount="0"),
        "sagmax.dat": crlf("2:", "a", "b", "c", "d", "1:", "Well done", "is better",
                            "than well said.", "Benjamin Franklin"),
    }),
    Case("screens in a folder", {
        "sagmax.cfg": config(monoPath="screens/m.asc", ansiPath="screens/a.ans",
                             ripCopyTail=" screens/r.rip", entryCount="1"),
        "screens/.keep": b"",
    }),
    Case("no configuration", {"sagmax.cfg": None}, status=1, cause_ends_with_system_reason=True),
]


def run(command, files):
    """Runs command without a terminal in a fresh scratch directory holding the samples and
    files (None deletes a sample); gives the exit status, both output streams and every file
    the directory then holds, with its bytes."""
    scratch = Scratch()
    try:
        for name, data in files.items():
            if data is None:
                scratch.delete(name)
                continue
            os.makedirs(os.path.dirname(scratch.file(name)), exist_ok=True)
            scratch.write(name, data)
        done = run_program(command, cwd=scratch.path, stdin=subprocess.DEVNULL,
                           capture_output=True, start_new_session=True, timeout=120)
        return done.returncode, done.stdout, done.stderr, scratch.listing()
    finally:
        scratch.remove()


def without_system_reason(cause):
    """A cause line without the system's words after its last ": "."""
    return cause.rpartition(b": ")[0]


def first_difference(built, reference):
    """Where two byte strings (or None for a file not written) part, in words."""
    if built is None or reference is None:
        return f"written by the cross-build: {built is not None}, by this machine's: " \
               f"{reference is not None}"
    offset = next((i for i, (a, b) in enumerate(zip(built, reference)) if a != b),
                  min(len(built), len(reference)))
    return (f"they differ first at offset {offset}: {built[offset:offset + 16]!r} against "
            f"{reference[offset:offset + 16]!r} (lengths {len(built)} and {len(reference)})")


class SameAsThisMachine(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not REFERENCE or not os.access(REFERENCE, os.X_OK):
            raise AssertionError(f"no program to compare with: SAGMAX_REFERENCE_BIN={REFERENCE!r}")

    def test_same_bytes_on_the_same_files(self):
        # Every run of a case, the cross-build's and this machine's, side by side.
        runs = [(case.name, command, case.files)
                for case in CASES for command in (COMMAND, (REFERENCE,))]
        outcomes = {(name, command): outcome for (name, command, _), outcome
                    in run_concurrently(lambda each: run(each[1], each[2]), runs)}
        for case in CASES:
            with self.subTest(case.name):
                built = outcomes[case.name, COMMAND]
                reference = outcomes[case.name, (REFERENCE,)]
                for outcome in (built, reference):
                    if isinstance(outcome, Exception):
                        raise outcome
                status, stdout, stderr, files = built
                theirs_status, theirs_stdout, theirs_stderr, theirs_files = reference
                self.assertEqual(status, case.status, stderr)
                if case.status == 0:
                    written = [name for name in files if not name.endswith("/")
                               and name not in case.files and name not in SAMPLE_FILES]
                    self.assertEqual(len(written), 3, f"three screens written: {written}")
                self.assertEqual(status, theirs_status, "exit status")
                self.assertNotIn("ripscrn.dat", files)
                self.assertEqual(sorted(files), sorted(theirs_files), "the files left behind")
                if case.cause_ends_with_system_reason:
                    stderr, theirs_stderr = (without_system_reason(stderr),
                                             without_system_reason(theirs_stderr))
                for what, mine, theirs in (("standard output", stdout, theirs_stdout),
                                           ("standard error", stderr, theirs_stderr),
                                           *((name, files[name], theirs_files[name])
                                             for name in files if name in theirs_files)):
                    if mine != theirs:
                        self.fail(f"{what}: {first_difference(mine, theirs)}")

    def test_same_preview_pages_on_the_same_files(self):
        # The page is made of the same screens, so it must come out byte for byte the same too.
        programs = {"built": COMMAND, "reference": (REFERENCE,)}
        runs = [(case.name, which, (*program, "--preview"), case.files)
                for case in CASES for which, program in programs.items()]
        outcomes = {(name, which): outcome for (name, which, _, _), outcome
                    in run_concurrently(lambda each: run(each[2], each[3]), runs)}
        for case in CASES:
            with self.subTest(case.name):
                built = outcomes[case.name, "built"]
                reference = outcomes[case.name, "reference"]
                for outcome in (built, reference):
                    if isinstance(outcome, Exception):
                        raise outcome
                status, stdout, stderr, files = built
                theirs_status, theirs_stdout, theirs_stderr, _ = reference
                self.assertEqual(status, theirs_status, "exit status")
                # A page is written whenever there are screens to show, and says at its top when a
                # run would fail on these files.
                if status == 0:
                    self.assertTrue(stdout.startswith(b"<!DOCTYPE html>"), stderr)
                written = [name for name in files if not name.endswith("/")
                           and name not in case.files and name not in SAMPLE_FILES]
                self.assertEqual(written, [], "the preview writes no file")
                if case.cause_ends_with_system_reason:
                    stderr, theirs_stderr = (without_system_reason(stderr),
                                             without_system_reason(theirs_stderr))
                for what, mine, theirs in (("standard output", stdout, theirs_stdout),
                                           ("standard error", stderr, theirs_stderr)):
                    if mine != theirs:
                        self.fail(f"{what}: {first_difference(mine, theirs)}")


if __name__ == "__main__":
    unittest.main()
