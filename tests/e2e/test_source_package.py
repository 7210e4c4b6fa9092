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
UPSTREAM_VERSION = "1.1"
VERSION = UPSTREAM_VERSION + "-1"
ORIG = f"sagmax_{UPSTREAM_VERSION}.orig.tar.xz"
# Both builds are made as of one moment; no file in a package may carry a later date.
EPOCH = 1798761600  # 2027-01-01 00:00:00 UTC
PACKAGES = (f"sagmax_{VERSION}_amd64.deb", f"sagmax-dbgsym_{VERSION}_amd64.deb",
            f"sagmax_{VERSION}.dsc", f"sagmax_{VERSION}.debian.tar.xz")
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
    package must build without root, as a sponsor builds it."""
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
        # The upstream tarball, made once, beside each copy of the source, as a release's
        # would be.
        made = run(["bash", os.path.join(SOURCE, "scripts", "upstream-tarball.sh"),
                    cls.scratch])
        assert made.returncode == 0, made.stdout.decode()
        for folder in cls.folders:
            copy_source(os.path.join(folder, "sagmax"))
            shutil.copy2(os.path.join(cls.scratch, ORIG), folder)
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
        # A lintian older than the package's Standards-Version (bookworm's knows 4.6.2) finds
        # the version too new and still wants a Priority field, which policy 4.7.3 made
        # redundant; unstable's lintian (scripts/build-in-unstable.sh) checks the package
        # against the current policy.
        with open(os.path.join(SOURCE, "debian", "control"), encoding="utf-8") as f:
            standards = re.search(r"^Standards-Version: (\S+)$", f.read(), re.M).group(1)
        known = re.search(r"newer-standards-version \S+ \(current is (\S+)\)", report)
        if known and version_tuple(known.group(1)) < version_tuple(standards):
            older_policy = re.compile(r"^W: sagmax( source)?: (newer-standards-version |"
                                      r"recommended-field .*\bPriority\b)")
            found = [line for line in found if not older_policy.match(line)]
        self.assertEqual(found, [], report)
        if not known:
            self.assertEqual(done.returncode, 0, report)
        # The fortify tag and the missing ITP are overridden, with their reasons, and nothing
        # else is.
        overridden = [line for line in report.splitlines() if line.startswith("O:")]
        self.assertEqual(sorted(overridden), [
            "O: sagmax: hardening-no-fortify-functions [usr/bin/sagmax]",
            "O: sagmax: initial-upload-closes-no-bugs [usr/share/doc/sagmax/changelog.Debian.gz:1]"])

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

    def test_the_source_package_is_quilt_on_the_upstream_tarball(self):
        dsc = read_control(self.package(PACKAGES[2]))[0]
        self.assertEqual(dsc["Format"], "3.0 (quilt)")
        self.assertEqual(dsc["Version"], VERSION)
        self.assertRegex(dsc["Files"], rf"\b{re.escape(ORIG)}\n")
        self.assertRegex(dsc["Files"], rf"\b{re.escape(PACKAGES[3])}$")
        # chromium's uploads trigger none of our tests; everything else the tests use does.
        triggers = {name.strip() for name in dsc["Testsuite-Triggers"].split(",")}
        depends = set()
        for stanza in read_control(os.path.join(SOURCE, "debian", "tests", "control")):
            depends |= {re.sub(r"\s*\[.*\]", "", name).strip()
                        for name in stanza["Depends"].split(",") if name.strip()}
        self.assertEqual(triggers, depends - {"@", "chromium"})
        # The Debian part holds debian/ alone.
        listing = run(["tar", "-tJf", self.package(PACKAGES[3])]).stdout.decode().split()
        self.assertEqual([name for name in listing if not name.startswith("debian/")], [])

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
        stanzas = read_control(os.path.join(source, "debian", "tests", "control"))
        # Two stanzas: the suite without the browser, then the browser's tests, which may skip.
        self.assertEqual([stanza["Test-Command"] for stanza in stanzas],
                         ["debian/tests/e2e --without-browser", "debian/tests/e2e --browser"])
        main, in_browser = stanzas
        self.assertNotIn("chromium", main["Depends"])
        self.assertRegex(in_browser["Depends"], r"\bchromium \[[a-z0-9 ]+\]")
        self.assertEqual({r.strip() for r in in_browser["Restrictions"].split(",")},
                         {"allow-stderr", "skippable"})
        for stanza in stanzas:
            self.assertRegex(stanza["Depends"], r"^@,")
        tmp = os.path.join(self.scratch, "autopkgtest-tmp")
        os.makedirs(tmp)
        env = dict(os.environ, SAGMAX_BIN=os.path.join(root, "usr", "bin", "sagmax"),
                   AUTOPKGTEST_TMP=tmp)
        e2e = os.path.join(source, "debian", "tests", "e2e")
        test_files = {name[:-3] for name in os.listdir(os.path.join(source, "tests", "e2e"))
                      if name.startswith("test_") and name.endswith(".py")}
        with_browser = set()
        for name in test_files:
            with open(os.path.join(source, "tests", "e2e", name + ".py"), encoding="utf-8") as f:
                if 'needs_tools("chromium")' in f.read():
                    with_browser.add(name)
        self.assertTrue(with_browser)
        cases = [("--without-browser", test_files - {"test_same_screens"})]
        if shutil.which("chromium"):
            cases.append(("--browser", with_browser))
        for argument, expected in cases:
            with self.subTest(argument):
                done = run([e2e, argument], cwd=source, env=env)
                report = done.stdout.decode()
                self.assertEqual(done.returncode, 0, report[-8000:])
                # Each test file's report is there, and each says OK: none was left out.
                sections = dict(re.findall(r"^== (\w+)\n(.*?)(?=^== |\Z)", report, re.M | re.S))
                self.assertEqual(set(sections), expected)
                for name, section in sections.items():
                    self.assertRegex(section, r"\nOK( \(skipped=\d+\))?\n", name)
                if argument == "--without-browser":
                    self.assertIn("chromium left out of this run", report)
                    self.assertNotIn("chromium not installed", report)
        # Where chromium is not installed, the browser's stanza skips.
        bare = os.path.join(self.scratch, "bare-path")
        os.makedirs(bare)
        os.symlink(shutil.which("dirname"), os.path.join(bare, "dirname"))
        done = run([e2e, "--browser"], cwd=source, env=dict(env, PATH=bare))
        self.assertEqual(done.returncode, 77, done.stdout.decode())


def version_tuple(version):
    return tuple(int(part) for part in version.split("."))


def read_control(path):
    """The paragraphs of a Debian control file, each a dict of its fields (a field's further
    lines joined to its first with newlines); comments and a signature left out."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if text.startswith("-----BEGIN PGP SIGNED MESSAGE-----"):
        text = text.split("\n\n", 1)[1].split("\n-----BEGIN PGP SIGNATURE-----", 1)[0]
    paragraphs = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields = {}
        name = None
        for line in block.split("\n"):
            if line.startswith("#"):
                continue
            if line[:1].isspace():
                fields[name] += "\n" + line.strip()
            else:
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        if fields:
            paragraphs.append(fields)
    return paragraphs


def tools_and_packages_the_tests_name(only_with=None):
    """The programs the end-to-end tests look for on PATH, and the packages they name, in every
    test file but the two that need a build of the checkout and so skip under autopkgtest;
    given a tool, only in the test files with tests that need it (and the modules they take)."""
    tools, packages = set(), set()
    folder = os.path.join(SOURCE, "tests", "e2e")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".py") or name in ("test_install.py", "test_source_package.py"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            text = f.read()
        if only_with and name.startswith("test_") and f'needs_tools("{only_with}")' not in text:
            continue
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
    def test_each_stanza_depends_on_every_tool_and_package_its_tests_use(self):
        stanzas = read_control(os.path.join(SOURCE, "debian", "tests", "control"))
        main, in_browser = ({re.sub(r"\s*\[.*\]", "", name).strip()
                             for name in stanza["Depends"].split(",") if name.strip()}
                            for stanza in stanzas)
        tools, packages = tools_and_packages_the_tests_name()
        browser_tools, browser_packages = tools_and_packages_the_tests_name("chromium")
        # A test this finds nothing in would make the rest pass without meaning.
        self.assertTrue({"tmux", "chromium", "strace"} <= tools, tools)
        self.assertTrue({"fortunes-min", "fortunes-ru"} <= packages, packages)
        self.assertIn("chromium", browser_tools)
        # The main stanza leaves the browser out; the browser's stanza has what its files use.
        for depends, wanted_tools, wanted_packages in (
                (main, tools - {"chromium"}, packages),
                (in_browser, browser_tools, browser_packages)):
            for tool in sorted(wanted_tools):
                path = shutil.which(tool)
                if path is None:
                    self.skipTest(f"{tool} is not installed, so its package is not known")
                owner = run(["dpkg", "-S", os.path.realpath(path)]).stdout.decode()
                wanted_packages = wanted_packages | {owner.split(":", 1)[0].split(",")[0].strip()}
            for package in sorted(wanted_packages):
                with self.subTest(package=package):
                    essential = run(["dpkg-query", "-W", "-f", "${Essential}", package])
                    if essential.stdout.decode() != "yes":
                        self.assertIn(package, depends)
        self.assertNotIn("chromium", main)


class UpstreamFilesAndPackaging(unittest.TestCase):
    """The upstream build stands on its own files; debian/ says the same of the program."""

    def read(self, *path):
        with open(os.path.join(SOURCE, *path), encoding="utf-8") as f:
            return f.read()

    def test_the_upstream_build_reads_nothing_under_debian(self):
        for name in ["CMakeLists.txt"] + [os.path.join("cmake", name) for name in
                                          os.listdir(os.path.join(SOURCE, "cmake"))
                                          if name.endswith(".cmake")]:
            with self.subTest(name):
                code = "\n".join(line for line in self.read(name).splitlines()
                                 if not line.lstrip().startswith("#"))
                self.assertNotRegex(code, r"\bdebian/")

    def test_debian_control_describes_the_program_as_description_does(self):
        binary = read_control(os.path.join(SOURCE, "debian", "control"))[1]
        summary, *long = binary["Description"].split("\n")
        text = summary + "\n\n" + "\n".join("" if line == "." else line for line in long) + "\n"
        self.assertEqual(text, self.read("DESCRIPTION"))

    def test_debian_copyright_is_the_upstream_one_with_the_packaging_added(self):
        packaging = "Files: debian/*\nCopyright: 2026-2027 the sagmax authors\nLicense: Expat\n\n"
        debian = self.read("debian", "copyright")
        self.assertIn(packaging, debian)
        self.assertEqual(debian.replace(packaging, ""), self.read("COPYRIGHT"))

    def test_copyright_names_every_font_the_glyphs_come_from(self):
        head = self.read("src", "preview", "bitmap_font_data.cc").split("\n\n", 1)[0]
        fonts = set(re.findall(r"\b(?:Uni2|FullGreek)-VGA\d+\b", head))
        self.assertEqual(fonts, {"Uni2-VGA8", "Uni2-VGA14", "FullGreek-VGA8", "FullGreek-VGA14"})
        for name in ("COPYRIGHT", os.path.join("debian", "copyright")):
            paragraph = next(p for p in read_control(os.path.join(SOURCE, name))
                             if "bitmap_font_data.cc" in p.get("Files", ""))
            named = set(re.findall(r"\b(?:Uni2|FullGreek)-VGA\d+\b", paragraph["Comment"]))
            self.assertEqual(named, fonts, name)

    def test_the_debian_version_is_the_upstream_one_with_a_revision(self):
        upstream = re.search(r"project\(sagmax VERSION ([0-9.]+) ", self.read("CMakeLists.txt"))
        first = self.read("debian", "changelog").split("\n", 1)[0]
        self.assertRegex(first, rf"^sagmax \({re.escape(upstream.group(1))}-\d+\) unstable; ")
        self.assertIn(f"\n## {upstream.group(1)}, ", self.read("CHANGELOG.md"))
        self.assertEqual(self.read("debian", "source", "format"), "3.0 (quilt)\n")


if __name__ == "__main__":
    unittest.main()
