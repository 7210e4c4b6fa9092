"""A RIP header larger than 2 GiB, made sparse so it costs no disk, is measured to the byte. On a
32-bit processor that needs 64-bit file sizes; with 32-bit ones the size cannot be told and
the check would fail on an overflow instead."""

import os

from harness import ScratchTestCase, run_without_terminal

GIB = 1024 ** 3


class LargeHeader(ScratchTestCase):
    def test_header_of_three_gib_is_measured_to_the_byte(self):
        size = 3 * GIB + 5
        with open(self.scratch.file("sagmax.nfo"), "r+b") as f:
            f.truncate(size)
        run = run_without_terminal(self.scratch.path)
        self.assertEqual(run.status, 1)
        self.assertEqual(run.stderr,
                         f"sagmax: 'sagmax.nfo' is {size} bytes, expected 437: wrong length\n"
                         .encode())
        self.assertEqual(os.path.getsize(self.scratch.file("sagmax.nfo")), size)
        self.assertFalse(self.scratch.exists("sagmono.asc"))
