"""Runs the built sagmax in scratch directories, with and without a terminal."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

SAGMAX = os.environ["SAGMAX_BIN"]
DATA = os.environ["SAGMAX_DATA"]
SAMPLE_FILES = ("sagmax.cfg", "sagmax.dat", "sagmax.nfo")


def crlf(*lines):
    """The given lines as DOS text: every line ends with CR LF."""
    return b"".join(line.encode("latin-1") + b"\r\n" for line in lines)


class Scratch:
    """A scratch directory that holds the sample files unless told otherwise."""

    def __init__(self, sample=True):
        self.path = tempfile.mkdtemp(prefix="sagmax-e2e.")
        if sample:
            for name in SAMPLE_FILES:
                shutil.copy(os.path.join(DATA, name), self.path)

    def file(self, name):
        return os.path.join(self.path, name)

    def write(self, name, data):
        with open(self.file(name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(self.file(name), "rb") as f:
            return f.read()

    def exists(self, name):
        return os.path.exists(self.file(name))

    def listing(self):
        """Every file below the directory with its bytes, to see what a run changed."""
        found = {}
        for root, _, names in os.walk(self.path):
            for name in names:
                full = os.path.join(root, name)
                with open(full, "rb") as f:
                    found[os.path.relpath(full, self.path)] = f.read()
        return found

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


class Run:
    def __init__(self, status, stdout, stderr, seconds):
        self.status = status
        self.stdout = stdout
        self.stderr = stderr
        self.seconds = seconds


def run_without_terminal(directory, timeout=30, env=None):
    """Runs sagmax as cron would: a new session with no controlling terminal, no input."""
    started = time.monotonic()
    done = subprocess.run(
        [SAGMAX],
        cwd=directory,
        stdin=subprocess.DEVNULL,
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        start_new_session=True,
        timeout=timeout,
        env=env,
    )
    return Run(done.returncode, done.stdout, done.stderr, time.monotonic() - started)


class ScratchTestCase(unittest.TestCase):
    """A test case with a fresh scratch directory, removed afterwards."""

    sample = True

    def setUp(self):
        self.scratch = Scratch(sample=self.sample)
        self.addCleanup(self.scratch.remove)
