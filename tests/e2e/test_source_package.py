"""The Debian source package, as a sponsor would try it: dpkg-buildpackage builds it twice,
from two folders and as a user who is not root, with Debian's own flags; lintian checks the
source and the binary packages, hardening-check the program; the two builds are the same
byte for byte; and the autopkgtest, from the unpacked source package, runs the end-to-end
tests against the package installed in a private root."""

import grp
import io
import os
import pwd
import re
import shutil
import subprocess
import tarfile
import tempfile
import unittest

from harness import EMULATOR, SAGMAX, needs_tools, skip_on_windows

BUILD = os.path.dirname(os.path.abspath(SAGMAX))
SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
VERSION = "1.1"
# Both builds are made as of one moment; no file in a package may carry a later date.
EPOCH = 1798761600  # 2027-01-01 00:00:00 UTC
PACKAGES = (f"sagmax_{VERSION}_amd64.deb", f"sagmax-dbgsym_{VERSION}_amd64.deb",
            f"sagmax_{VERSION}.dsc", f"sagmax_{VERSION}.tar.xz")
# The variables a developer's shell or CI may hold that would change what the build does.
BUILD_SETTINGS = ("CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS", "MAKEFLAGS", "MFLAGS",
                  "DEB_BUILD_OPTIONS", "DEB_BUILD_MAINT_OPTIONS", "DEB_BUILD_PROFILES")


def run(command, **options):
    return subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=900, **options)


def source_files():
    """The checkout's files as git would commit them, build folders and all else it ignores
    left out; outside a git checkout, every file but the build folders'."""
    if os.path.exists(os.path.join(SOURCE, ".git")):
        done = run(["git", "-C", SOURCE, "ls-files", "-z", "--cached", "--others",
                    "--exclude-standard"])
        if done.returncode == 0:
            return [name for name in done.stdout.decode().split("\0")
                    if name and os.path.lexists(os.path.join(SOURCE, name))]
    found = []
    for root, folders, names in os.walk(SOURCE):
        folders[:] = [f for f in folders if not re.match(r"(build|obj-|\.git$|__pycache__)", f)]
        found += [os.path.relpath(os.path.join(root, name), SOURCE) for name in names]
    return found


def copy_source(target):
    for name in source_files():
        os.makedirs(os.path.join(target, os.path.dirname(name)), exist_ok=True)
        shutil.copy2(os.path.join(SOURCE, name), os.path.join(target, name), follow_symlinks=False)


def as_builder():
    """The command prefix that runs the build as nobody when the tests run as root: the
    package must build without root (Rules-Requires-Root: no), as a sponsor builds it."""
    if os.getuid() != 0:
        return []
    return ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"]


def nobody_ids():
    return pwd.getpwnam("nobody").pw_uid, grp.getgrnam("nogroup").gr_gid


def x86_c_runtime_has_control_flow_marks():
    """Whether the C runtime's start files carry the IBT and SHSTK marks; the linker marks a
    program only when every file it links does."""
    done = run(["gcc", "-print-file-name=Scrt1.o"])
    start = done.stdout.decode().strip()
    notes = run(["readelf", "-n", start]).stdout.decode()
    return "x86 feature: IBT, SHSTK" in notes


@skip_on_windows("the source package builds the program for Linux")
@unittest.skipIf(EMULATOR, "the source package is built for this machine")
@needs_tools("dpkg-buildpackage", "dh", "dpkg-source", "lintian", "hardening-check", "setpriv",
             "readelf")
class DebianSourcePackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Only beside a build of the checkout: not under the autopkgtest this test runs, nor
        # in the sanitizer build, which would only build the same package again.
        cache = os.path.join(BUILD, "CMakeCache.txt")
        if not os.path.exists(cache):
            raise unittest.SkipTest(f"{BUILD} is not a CMake build directory")
        with open(cache, encoding="utf-8") as f:
            if "SAGMAX_SANITIZE:BOOL=ON\n" in f.read():
                raise unittest.SkipTest("the sanitizer build would build the same package")
        if run(["dpkg-architecture", "-qDEB_HOST_ARCH"]).stdout.decode().strip() != "amd64":
            raise unittest.SkipTest("the package is checked on amd64")
        cls.scratch = tempfile.mkdtemp(prefix="sagmax-source-package.")
        os.chmod(cls.scratch, 0o755)
        # Two folders of different names and depths, so that no path can hide in the build.
        cls.folders = [os.path.join(cls.scratch, "one"),
                       os.path.join(cls.scratch, "second", "build-here")]
        env = {name: value for name, value in os.environ.items() if name not in BUILD_SETTINGS}
        env.update(DEB_BUILD_OPTIONS="nocheck parallel=3", SOURCE_DATE_EPOCH=str(EPOCH),
                   HOME=cls.scratch, LC_ALL="C.UTF-8")
        builds = []
        for folder in cls.folders:
            copy_source(os.path.join(folder, "sagmax"))
        if os.getuid() == 0:
            shutil.chown(cls.scratch, "nobody", "nogroup")
            for root, folders, names in os.walk(cls.scratch):
                for name in folders + names:
                    os.lchown(os.path.join(root, name), *nobody_ids())
        for folder in cls.folders:
            log = open(os.path.join(folder, "build.log"), "wb")
            builds.append((log, subprocess.Popen(
                as_builder() + ["dpkg-buildpackage", "-us", "-uc"],
                cwd=os.path.join(folder, "sagmax"), env=env, stdin=subprocess.DEVNULL,
                stdout=log, stderr=subprocess.STDOUT)))
        failed = []
        for folder, (log, build) in zip(cls.folders, builds):
            status = build.wait(timeout=900)
            log.close()
            if status != 0:
                with open(log.name, encoding="utf-8", errors="replace") as f:
                    failed.append(f"dpkg-buildpackage in {folder} failed:\n" + f.read()[-6000:])
        if failed:
            shutil.rmtree(cls.scratch, ignore_errors=True)
            raise AssertionError("\n".join(failed))
        cls.first = cls.folders[0]
        cls.unpacked = os.path.join(cls.scratch, "unpacked")
        done = run(["dpkg-deb", "-x", os.path.join(cls.first, PACKAGES[0]), cls.unpacked])
        assert done.returncode == 0, done.stdout.decode()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def package(self, name):
        return os.path.join(self.first, name)

    def test_two_builds_from_two_folders_are_byte_identical(self):
        for name in PACKAGES:
            with self.subTest(name=name):
                one, other = (os.path.join(folder, name) for folder in self.folders)
                self.assertEqual(run(["cmp", one, other]).returncode, 0,
                                 f"{name} differs between the two builds")
        # Every file dates from the moment both builds were made for, not from the build.
        for name in PACKAGES[:2]:
            tree = run(["dpkg-deb", "--fsys-tarfile", self.package(name)]).stdout
            with tarfile.open(fileobj=io.BytesIO(tree)) as archive:
                late = [member.name for member in archive if member.mtime > EPOCH]
            self.assertEqual(late, [], f"{name} holds files dated after SOURCE_DATE_EPOCH")

    def test_lintian_finds_no_error_and_no_warning_in_the_source_and_binary_packages(self):
        changes = self.package(f"sagmax_{VERSION}_amd64.changes")
        done = run(["lintian", "--fail-on", "error,warning", "--display-info", "--show-overrides",
                    changes])
        report = done.stdout.decode()
        found = [line for line in report.splitlines() if line.startswith(("E:", "W:"))]
        self.assertEqual((done.returncode, found), (0, []), report)
        # The fortify tag is overridden, with its reason, and for nothing else.
        overridden = [line for line in report.splitlines() if line.startswith("O:")]
        self.assertEqual(overridden, ["O: sagmax: hardening-no-fortify-functions [usr/bin/sagmax]"])

    def test_the_program_is_hardened_and_its_debug_symbols_are_in_the_dbgsym_package(self):
        program = os.path.join(self.unpacked, "usr", "bin", "sagmax")
        # The program's every call that fortify could check has a buffer of a size known at
        # compile time (the lintian override says so), so fortify finds nothing to check;
        # that the build asked for it shows in the build's own commands.
        command = ["hardening-check", "--nofortify"]
        if not x86_c_runtime_has_control_flow_marks():
            # The C runtime's start files lack the marks, so no program linked with them can
            # have them, whatever it is compiled with.
            command.append("--nocfprotection")
        done = run(command + [program])
        self.assertEqual(done.returncode, 0, done.stdout.decode())
        with open(os.path.join(self.first, "build.log"), encoding="utf-8", errors="replace") as f:
            log = f.read()
        compiles = [line for line in log.splitlines() if "-c " in line and "main.cc" in line]
        self.assertEqual(len(compiles), 1, "the build log does not show how main.cc is compiled")
        for flag in ("-D_FORTIFY_SOURCE=2", "-fstack-protector-strong",
                     "-fstack-clash-protection", "-fcf-protection", "-ffile-prefix-map="):
            self.assertIn(flag, compiles[0])
        self.assertNotIn("-Werror ", compiles[0] + " ")
        # dh_strip moved the debug information into the -dbgsym package, by Build ID.
        notes = run(["readelf", "-n", program]).stdout.decode()
        build_id = re.search(r"Build ID: ([0-9a-f]{2})([0-9a-f]+)", notes)
        self.assertIsNotNone(build_id, notes)
        listing = run(["dpkg-deb", "-c", self.package(PACKAGES[1])]).stdout.decode()
        self.assertIn(f"./usr/lib/debug/.build-id/{build_id.group(1)}/{build_id.group(2)}.debug",
                      listing)

    def test_control_fields_of_the_binary_package(self):
        done = run(["dpkg-deb", "--field", self.package(PACKAGES[0]), "Multi-Arch",
                    "Description"])
        fields = done.stdout.decode()
        self.assertIn("Multi-Arch: foreign\n", fields)
        summary, _, long = fields.split("Description: ", 1)[1].partition("\n")
        # A noun phrase, not a sentence: no capital, no full stop, no verb first.
        self.assertFalse(summary[0].isupper() or summary.endswith(".") or
                         summary.split()[0].endswith("s"), summary)
        for mode in ("--check", "--import", "--preview"):
            self.assertIn(mode, long)

    def test_autopkgtest_passes_against_the_installed_package(self):
        # The package is installed with dpkg into a private root, so nothing on this machine
        # changes; the tests then run, from the unpacked source package as autopkgtest runs
        # them, against the program installed there.
        root = os.path.join(self.scratch, "root")
        admin = os.path.join(root, "var", "lib", "dpkg")
        for folder in ("info", "updates"):
            os.makedirs(os.path.join(admin, folder))
        open(os.path.join(admin, "status"), "w").close()
        done = run(["dpkg", f"--root={root}", f"--log={root}/dpkg.log", "--force-not-root",
                    "--force-depends", "--install", self.package(PACKAGES[0])])
        self.assertEqual(done.returncode, 0, done.stdout.decode())
        source = os.path.join(self.scratch, "source")
        done = run(["dpkg-source", "-x", self.package(PACKAGES[2]), source])
        self.assertEqual(done.returncode, 0, done.stdout.decode())
        with open(os.path.join(source, "debian", "tests", "control"), encoding="utf-8") as f:
            control = f.read()
        tests = re.findall(r"^Tests: (.+)$", control, re.M)
        self.assertEqual(tests, ["e2e"])
        self.assertRegex(control, r"(?m)^Depends: @,")
        tmp = os.path.join(self.scratch, "autopkgtest-tmp")
        os.makedirs(tmp)
        env = dict(os.environ, SAGMAX_BIN=os.path.join(root, "usr", "bin", "sagmax"),
                   AUTOPKGTEST_TMP=tmp)
        done = run([os.path.join(source, "debian", "tests", "e2e")], cwd=source, env=env)
        report = done.stdout.decode()
        self.assertEqual(done.returncode, 0, report[-8000:])
        # Each test file's report is there, and each says OK: none was left out.
        sections = dict(re.findall(r"^== (\w+)\n(.*?)(?=^== |\Z)", report, re.M | re.S))
        expected = {name[:-3] for name in os.listdir(os.path.join(source, "tests", "e2e"))
                    if name.startswith("test_") and name.endswith(".py")} - {"test_same_screens"}
        self.assertEqual(set(sections), expected)
        for name, section in sections.items():
            self.assertRegex(section, r"\nOK( \(skipped=\d+\))?\n", name)



def tools_and_packages_the_tests_name():
    """The programs the end-to-end tests look for on PATH, and the packages they name, in every
    test file but the two that need a build of the checkout and so skip under autopkgtest."""
    tools, packages = set(), set()
    folder = os.path.join(SOURCE, "tests", "e2e")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".py") or name in ("test_install.py", "test_source_package.py"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            text = f.read()
        for call in re.findall(r"needs_tools\(([^)]*)\)", text):
            tools |= set(re.findall(r'"([^"]+)"', call))
        tools |= set(re.findall(r'shutil\.which\("([^"]+)"\)', text))
        tools |= set(re.findall(r'^BROWSER = "([^"]+)"', text, re.M))
        packages |= set(re.findall(r'"([a-z0-9][a-z0-9.+-]+) is not installed', text))
        packages |= set(re.findall(r'collection\(.*, "([a-z0-9][a-z0-9.+-]+)"\)', text))
        packages |= set(re.findall(r"\(package ([a-z0-9][a-z0-9.+-]+)\)", text))
    return tools, packages


@needs_tools("dpkg", "dpkg-query")
class AutopkgtestDepends(unittest.TestCase):
    def test_the_autopkgtest_depends_on_every_tool_and_package_the_tests_use(self):
        with open(os.path.join(SOURCE, "debian", "tests", "control"), encoding="utf-8") as f:
            fields = re.search(r"^Depends:(.*?)^(?!\s)", f.read(), re.M | re.S).group(1)
        depends = {name.strip() for name in fields.split(",") if name.strip()}
        tools, packages = tools_and_packages_the_tests_name()
        # A test this finds nothing in would make the rest pass without meaning.
        self.assertTrue({"tmux", "chromium", "strace"} <= tools, tools)
        self.assertTrue({"fortunes-min", "fortunes-ru"} <= packages, packages)
        for tool in sorted(tools):
            path = shutil.which(tool)
            if path is None:
                self.skipTest(f"{tool} is not installed, so its package is not known")
            owner = run(["dpkg", "-S", os.path.realpath(path)]).stdout.decode()
            packages.add(owner.split(":", 1)[0].split(",")[0].strip())
        for package in sorted(packages):
            with self.subTest(package=package):
                essential = run(["dpkg-query", "-W", "-f", "${Essential}", package])
                if essential.stdout.decode() != "yes":
                    self.assertIn(package, depends)


if __name__ == "__main__":
    unittest.main()
