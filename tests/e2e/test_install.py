"""Installing: cmake --install into a scratch prefix, the Debian package unpacked into a scratch
root, the installed program run on the installed samples, the installed manual page rendered,
and the systemd units checked against the installed program. A cross-built program runs
through its emulator, and its package must be for the processor it was built for."""

import configparser
import os
import shutil
import struct
import subprocess
import tempfile
import unittest

from harness import DATA, EMULATOR, SAGMAX, SAMPLE_FILES, needs_tools, skip_on_windows

BUILD = os.path.dirname(os.path.abspath(SAGMAX))
SOURCE = os.path.dirname(os.path.abspath(DATA))
DOCS = os.path.join(SOURCE, "docs")

# Every file an installation holds, below its prefix.
INSTALLED = {
    "bin/sagmax",
    "share/sagmax/sagmax.cfg",
    "share/sagmax/sagmax.dat",
    "share/sagmax/sagmax.nfo",
    "share/man/man1/sagmax.1",
    "share/doc/sagmax/README.md",
}

# The sample configuration names these screens; their sizes follow from its 17-byte system name
# and the 437-byte RIP header.
SCREEN_SIZES = {"sagmono.asc": 707 + 17, "sagansi.ans": 975 + 17, "sagrip.rip": 437 + 327}


# ELF machine numbers, and the flag in e_flags that marks an ARM program built for the hardware
# floating-point calling convention.
EM_X86_64, EM_ARM, EM_AARCH64 = 62, 40, 183
EF_ARM_ABI_FLOAT_HARD = 0x400


def debian_architecture(program):
    """The Debian architecture a program built for Linux runs on, read from its ELF header."""
    with open(program, "rb") as f:
        header = f.read(64)
    if header[:4] != b"\x7fELF" or header[5] != 1:
        raise AssertionError(f"{program} is not a little-endian ELF file")
    machine = struct.unpack_from("<H", header, 18)[0]
    if machine == EM_X86_64:
        return "amd64"
    if machine == EM_AARCH64:
        return "arm64"
    if machine == EM_ARM:
        flags = struct.unpack_from("<I", header, 36)[0]
        return "armhf" if flags & EF_ARM_ABI_FLOAT_HARD else "armel"
    raise AssertionError(f"{program} is for ELF machine {machine}, which this test does not know")


def missing_tools(*names):
    return [name for name in names if shutil.which(name) is None]


def files_below(top):
    found = set()
    for root, _, names in os.walk(top):
        for name in names:
            found.add(os.path.relpath(os.path.join(root, name), top))
    return found


def read(path):
    with open(path, "rb") as f:
        return f.read()


def check_call(test, command, **options):
    done = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=300, **options)
    test.assertEqual(done.returncode, 0,
                     f"{' '.join(command)} failed:\n{done.stdout.decode()}{done.stderr.decode()}")
    return done


def scratch_directory(test, prefix):
    path = tempfile.mkdtemp(prefix=prefix)
    test.addCleanup(shutil.rmtree, path, True)
    return path


class InstalledTree:
    """Checks shared by the installation and the unpacked package, given the prefix."""

    prefix = None

    def installed(self, relative):
        return os.path.join(self.prefix, relative)

    def test_holds_exactly_the_program_samples_page_and_readme(self):
        self.assertEqual(files_below(self.prefix), INSTALLED)
        self.assertTrue(os.access(self.installed("bin/sagmax"), os.X_OK))
        for name in SAMPLE_FILES:
            self.assertEqual(read(self.installed("share/sagmax/" + name)),
                             read(os.path.join(DATA, name)), name)
        self.assertEqual(read(self.installed("share/man/man1/sagmax.1")),
                         read(os.path.join(SOURCE, "man", "sagmax.1")))
        self.assertEqual(read(self.installed("share/doc/sagmax/README.md")),
                         read(os.path.join(SOURCE, "README.md")))

    def test_installed_program_runs_on_the_installed_samples(self):
        work = scratch_directory(self, "sagmax-install-run.")
        for name in SAMPLE_FILES:
            shutil.copy(self.installed("share/sagmax/" + name), work)
        done = subprocess.run([*EMULATOR, self.installed("bin/sagmax")], cwd=work,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, start_new_session=True, timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, b"")
        for name, size in SCREEN_SIZES.items():
            self.assertEqual(os.path.getsize(os.path.join(work, name)), size, name)
        rip = read(os.path.join(work, "sagrip.rip"))
        self.assertEqual(rip[:437], read(os.path.join(work, "sagmax.nfo")))
        self.assertFalse(os.path.exists(os.path.join(work, "ripscrn.dat")))

    def test_installed_program_tells_its_version(self):
        done = check_call(self, [*EMULATOR, self.installed("bin/sagmax"), "--version"])
        self.assertEqual(done.stdout, b"sagmax 1.1\n")

    @needs_tools("man")
    def test_installed_manual_page_renders_without_warnings(self):
        page = self.installed("share/man/man1/sagmax.1")
        env = dict(os.environ, MANROFFSEQ="", MANWIDTH="80")
        done = check_call(self, ["man", "--warnings", "-E", "UTF-8", "-l", page], env=env)
        self.assertEqual(done.stderr, b"")
        text = done.stdout.decode("utf-8")
        for heading in ("NAME", "SYNOPSIS", "FILES", "EXIT STATUS", "ENVIRONMENT", "EXAMPLES"):
            self.assertIn("\n" + heading + "\n", text)
        self.assertIn("sagmax - write a maxim picked at random", text)
        self.assertIn("COMSPEC", text)
        self.assertTrue(all(len(line) <= 80 for line in text.splitlines()), "a line is too wide")

    @needs_tools("groff")
    def test_installed_manual_page_passes_groff_with_all_warnings(self):
        done = check_call(self, ["groff", "-ww", "-man", "-Tutf8", "-z",
                                 self.installed("share/man/man1/sagmax.1")])
        self.assertEqual(done.stderr, b"")


@skip_on_windows("it installs from the zip; scripts/check-package-x86_64-w64-mingw32.sh checks that")
@needs_tools("cmake")
class CMakeInstall(InstalledTree, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(os.path.join(BUILD, "CMakeCache.txt")):
            raise unittest.SkipTest(f"{BUILD} is not a CMake build directory")
        cls.scratch = tempfile.mkdtemp(prefix="sagmax-install.")
        cls.prefix = os.path.join(cls.scratch, "prefix")
        done = subprocess.run(["cmake", "--install", BUILD, "--prefix", cls.prefix],
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=300)
        if done.returncode != 0:
            shutil.rmtree(cls.scratch, ignore_errors=True)
            raise AssertionError("cmake --install failed:\n" + done.stdout.decode())

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    @needs_tools("systemd-analyze")
    def test_service_and_timer_verify_against_the_installed_program(self):
        units = scratch_directory(self, "sagmax-units.")
        service = read(os.path.join(DOCS, "sagmax.service")).decode()
        # The unit runs /usr/bin/sagmax; here that is the program just installed.
        self.assertEqual(service.count("\nExecStart=/usr/bin/sagmax\n"), 1)
        service = service.replace("\nExecStart=/usr/bin/sagmax\n",
                                  "\nExecStart=" + self.installed("bin/sagmax") + "\n")
        with open(os.path.join(units, "sagmax.service"), "w") as f:
            f.write(service)
        shutil.copy(os.path.join(DOCS, "sagmax.timer"), units)
        command = ["systemd-analyze", "verify"]
        if missing_tools("man"):
            # Documentation=man:sagmax(1) is checked with man, when there is one.
            command.append("--man=no")
        env = dict(os.environ, MANPATH=self.installed("share/man"))
        done = subprocess.run(command + [os.path.join(units, "sagmax.service"),
                                         os.path.join(units, "sagmax.timer")],
                              cwd=units, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        # An unknown key is only a warning, so a clean verify says nothing at all.
        self.assertEqual((done.returncode, done.stderr.decode()), (0, ""))

    def test_service_runs_once_in_the_text_directory_with_output_to_the_journal(self):
        parser = configparser.ConfigParser(interpolation=None, strict=True)
        parser.optionxform = str
        parser.read(os.path.join(DOCS, "sagmax.service"))
        service = parser["Service"]
        self.assertEqual(service["Type"], "oneshot")
        self.assertTrue(service["WorkingDirectory"].startswith("/"))
        self.assertEqual(service["StandardOutput"], "journal")
        self.assertEqual(service["StandardError"], "journal")
        parser = configparser.ConfigParser(interpolation=None, strict=True)
        parser.optionxform = str
        parser.read(os.path.join(DOCS, "sagmax.timer"))
        self.assertEqual(parser["Timer"]["Unit"], "sagmax.service")
        self.assertEqual(parser["Install"]["WantedBy"], "timers.target")


@skip_on_windows("a Debian package holds a Linux build")
@needs_tools("cmake", "cpack", "dpkg", "dpkg-deb")
class DebianPackage(InstalledTree, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(os.path.join(BUILD, "CPackConfig.cmake")):
            raise unittest.SkipTest(f"{BUILD} has no CPackConfig.cmake")
        cls.scratch = tempfile.mkdtemp(prefix="sagmax-deb.")
        packages = os.path.join(cls.scratch, "packages")
        root = os.path.join(cls.scratch, "root")
        # -B keeps cpack's staging tree and the package out of the build directory.
        done = subprocess.run(["cpack", "-G", "DEB", "--config",
                               os.path.join(BUILD, "CPackConfig.cmake"), "-B", packages],
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=300)
        built = [name for name in os.listdir(packages) if name.endswith(".deb")] \
            if os.path.isdir(packages) else []
        if done.returncode != 0 or len(built) != 1:
            shutil.rmtree(cls.scratch, ignore_errors=True)
            raise AssertionError("cpack -G DEB did not make one package:\n" + done.stdout.decode())
        cls.package = os.path.join(packages, built[0])
        subprocess.run(["dpkg", "-x", cls.package, root], check=True, timeout=60)
        cls.prefix = os.path.join(root, "usr")
        cls.root = root

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_everything_lands_below_usr(self):
        self.assertEqual(os.listdir(self.root), ["usr"])

    def test_control_fields(self):
        fields = ["Package", "Version", "Architecture", "Section", "Maintainer", "Depends"]
        done = check_call(self, ["dpkg-deb", "--field", self.package, *fields])
        control = dict(line.split(": ", 1) for line in done.stdout.decode().splitlines())
        # The package is for the processor the program was built for: this machine's, or a
        # cross-build's target.
        architecture = debian_architecture(SAGMAX)
        self.assertEqual(debian_architecture(self.installed("bin/sagmax")), architecture)
        self.assertEqual(control["Package"], "sagmax")
        self.assertEqual(control["Version"], "1.1")
        self.assertEqual(control["Architecture"], architecture)
        self.assertEqual(control["Section"], "comm")
        self.assertRegex(control["Maintainer"], r"^\S.* <[^<>@\s]+@[^<>@\s]+>$")
        depends = [item.split()[0] for item in control["Depends"].split(", ")]
        self.assertIn("libc6", depends)
        self.assertIn("libstdc++6", depends)
        # Names as the target's archive has them: no build machine's cross packages, no
        # architecture qualifiers.
        for name in depends:
            self.assertRegex(name, r"^[a-z0-9][a-z0-9+.-]+$")
            self.assertNotRegex(name, r"-cross$")
        self.assertEqual(os.path.basename(self.package), f"sagmax_1.1_{architecture}.deb")


if __name__ == "__main__":
    unittest.main()
