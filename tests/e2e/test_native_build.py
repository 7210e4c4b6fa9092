"""A cross-built sagmax against the native one: on the same inputs, in two fresh scratch
directories, both must leave the same files (the three screens byte for byte, and no body file),
print the same standard output and end with the same status.

Runs in a cross-build, which must name the native program in SAGMAX_NATIVE_BIN; a native build
has nothing to compare with."""

import os
import unittest

from harness import EMULATOR, Scratch, config, crlf, run_concurrently, run_without_terminal

NATIVE = os.environ.get("SAGMAX_NATIVE_BIN", "")

ENTRIES = crlf("Maxims for the comparison", "",
               "2:", "Well done", "is better", "than well said.", "Benjamin Franklin", "",
               "1:", "Early to bed and early to rise, and a line that runs on past the box",
               "  makes a sysop healthy,", "wealthy and wise.",
               "Benjamin Franklin, printer and postmaster", "")

# name, the files put into the scratch directory (None deletes a sample file). An entry count of
# 1 picks entry 1 whatever the clock says, so both builds show the same maxim.
CASES = [
    ("the sample files with one entry", {"sagmax.cfg": config(entryCount="1")}),
    ("a known entry with a long first line",
     {"sagmax.cfg": config(systemName="Test Board", entryCount="1"), "sagmax.dat": ENTRIES}),
    ("an entry count of 0", {"sagmax.cfg": config(entryCount="0"), "sagmax.dat": ENTRIES}),
    ("no matching entry", {"sagmax.cfg": config(entryCount="1"), "sagmax.dat": b""}),
    ("screens in a subdirectory",
     {"sagmax.cfg": config(monoPath="screens/m.asc", ansiPath="screens/a.ans",
                           ripCopyTail=" screens/r.rip", entryCount="1"),
      "screens/.keep": b""}),
    ("the error exit", {"sagmax.cfg": None}),
]


def run_in_scratch(files, program):
    scratch = Scratch()
    try:
        for name, data in files.items():
            if data is None:
                scratch.delete(name)
                continue
            os.makedirs(os.path.dirname(scratch.file(name)), exist_ok=True)
            scratch.write(name, data)
        run = run_without_terminal(scratch.path, program=program)
        return run, scratch.listing()
    finally:
        scratch.remove()


@unittest.skipUnless(EMULATOR, "a native build: there is no other build to compare with")
class SameAsTheNativeBuild(unittest.TestCase):
    def setUp(self):
        if not NATIVE or not os.path.isfile(NATIVE):
            self.fail(f"SAGMAX_NATIVE_BIN names no native sagmax: {NATIVE!r}")

    def test_same_files_output_and_status(self):
        runs = [(name, files, program) for name, files in CASES for program in (NATIVE, None)]
        outcomes = run_concurrently(lambda case: run_in_scratch(case[1], case[2]), runs)
        for at in range(0, len(outcomes), 2):
            (name, _, _), native = outcomes[at]
            _, cross = outcomes[at + 1]
            with self.subTest(name):
                for outcome in (native, cross):
                    if isinstance(outcome, Exception):
                        raise outcome
                (native_run, native_files), (cross_run, cross_files) = native, cross
                self.assertEqual(cross_run.status, native_run.status)
                self.assertEqual(cross_run.stdout, native_run.stdout)
                self.assertEqual(sorted(cross_files), sorted(native_files))
                for file_name, data in native_files.items():
                    self.assertEqual(cross_files[file_name], data, f"{file_name} differs")
                self.assertNotIn("ripscrn.dat", native_files)


if __name__ == "__main__":
    unittest.main()
