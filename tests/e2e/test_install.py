"""Installing: cmake --install into a scratch prefix, the Debian package unpacked into a scratch
root, checked by lintian, and installed and removed with dpkg in a private root; the installed
program run on the installed samples as the installed documents say, the installed manual
page rendered, and the systemd units checked against the installed program. A cross-built
program runs through its emulator, and its package must be for the processor it was built
for, with the Depends its symbol versions call for."""

import configparser
import fnmatch
import gzip
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

from harness import (DATA, EMULATOR, SAGMAX, SAMPLE_FILES, needs_tools, skip_on_windows,
                     traced_environment)

BUILD = os.path.dirname(os.path.abspath(SAGMAX))
SOURCE = os.path.dirname(os.path.abspath(DATA))
DOCS = os.path.join(SOURCE, "docs")

DOC = "share/doc/sagmax/"
# Every file an installation holds, below its prefix.
INSTALLED = {
    "bin/sagmax",
    "share/sagmax/sagmax.cfg",
    "share/sagmax/sagmax.dat",
    "share/sagmax/sagmax.nfo",
    "share/man/man1/sagmax.1.gz",
    DOC + "README.md.gz",
    DOC + "changelog.gz",
    DOC + "copyright",
    DOC + "docs/benchmarks.md.gz",
    DOC + "docs/reliability.md.gz",
    DOC + "docs/scheduling.md.gz",
    DOC + "docs/mono-screen.png",
    DOC + "docs/ansi-screen.png",
    DOC + "docs/rip-screen.png",
    DOC + "examples/sagmax@.service",
    DOC + "examples/sagmax@.timer",
    DOC + "examples/sagmax.crontab",
}
# The installed Markdown documents, each with the source it is made from.
MARKDOWN = {DOC + "README.md.gz": "README.md",
            **{DOC + f"docs/{name}.md.gz": f"docs/{name}.md"
               for name in ("benchmarks", "reliability", "scheduling")}}
# A link or a picture in Markdown, and the links that lead out of the installation.
MARKDOWN_LINK = re.compile(rb"\]\(([^()\s]+)\)")
OUTSIDE = re.compile(rb"^(https?:|mailto:|#)")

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


def gunzip(path):
    with gzip.open(path, "rb") as f:
        return f.read()


def scratch_directory(test, prefix):
    path = tempfile.mkdtemp(prefix=prefix)
    test.addCleanup(shutil.rmtree, path, True)
    return path


class InstalledTree:
    """Checks shared by the installation and the unpacked package, given the prefix."""

    prefix = None

    def installed(self, relative):
        return os.path.join(self.prefix, relative)

    def test_holds_exactly_the_program_samples_page_docs_and_examples(self):
        self.assertEqual(files_below(self.prefix), INSTALLED)
        self.assertTrue(os.access(self.installed("bin/sagmax"), os.X_OK))
        for name in SAMPLE_FILES:
            self.assertEqual(read(self.installed("share/sagmax/" + name)),
                             read(os.path.join(DATA, name)), name)
        for name in ("sagmax@.service", "sagmax@.timer", "sagmax.crontab"):
            self.assertEqual(read(self.installed(DOC + "examples/" + name)),
                             read(os.path.join(DOCS, "examples", name)), name)
        self.assertEqual(gunzip(self.installed("share/man/man1/sagmax.1.gz")),
                         read(os.path.join(SOURCE, "man", "sagmax.1")))
        # The project's own change log and copyright file, not the Debian packaging's: the
        # change log's every item, in the form of a Debian change log.
        log = gunzip(self.installed(DOC + "changelog.gz")).decode("utf-8")
        with open(os.path.join(SOURCE, "CHANGELOG.md"), encoding="utf-8") as f:
            items = re.findall(r"^- (.*(?:\n  .*)*)", f.read(), re.M)
        self.assertTrue(items)
        for item in items:
            self.assertIn("  * " + item.replace("\n  ", "\n    ") + "\n", log)
        self.assertEqual(read(self.installed(DOC + "copyright")),
                         read(os.path.join(SOURCE, "COPYRIGHT")))

    def test_compressed_files_carry_no_name_and_no_time(self):
        # gzip -n: the same sources make the same package, and lintian wants no timestamp.
        for name in sorted(INSTALLED):
            if name.endswith(".gz"):
                header = read(self.installed(name))[:10]
                self.assertEqual(header[:3], b"\x1f\x8b\x08", name)
                self.assertEqual(header[3] & 0x08, 0, f"{name} holds a file name")
                self.assertEqual(header[4:8], b"\0\0\0\0", f"{name} holds a time")

    def test_installed_documents_are_the_sources_with_links_that_lead_somewhere(self):
        for installed, source in MARKDOWN.items():
            text = gunzip(self.installed(installed))
            # Only the links to the other documents changed: they name the gzipped files.
            self.assertEqual(text.replace(b".md.gz)", b".md)"), read(os.path.join(SOURCE, source)))
            folder = os.path.dirname(self.installed(installed))
            links = [link for link in MARKDOWN_LINK.findall(text) if not OUTSIDE.match(link)]
            for link in links:
                self.assertTrue(os.path.isfile(os.path.join(folder, link.decode())),
                                f"{installed} links to {link.decode()}, which is not installed")
        readme = gunzip(self.installed(DOC + "README.md.gz"))
        self.assertIn(b"](docs/scheduling.md.gz)", readme)

    def copyright_paragraphs(self):
        """The installed copyright file's paragraphs, each a dict of its fields, a field's lines
        after its first as they are, indented."""
        with open(self.installed(DOC + "copyright"), encoding="utf-8") as f:
            text = f.read()
        paragraphs = []
        for block in text.rstrip("\n").split("\n\n"):
            fields = {}
            for line in block.split("\n"):
                if line.startswith(" "):
                    fields[name] += "\n" + line
                else:
                    name, _, value = line.partition(":")
                    self.assertNotIn(name, fields, block)
                    fields[name] = value.strip()
            paragraphs.append(fields)
        return paragraphs

    def test_copyright_is_the_mit_licence_in_debian_format(self):
        header, *paragraphs = self.copyright_paragraphs()
        self.assertEqual(header["Format"],
                         "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        # The program's files come first, under the licence in LICENSE.
        self.assertEqual(paragraphs[0]["Files"], "*")
        self.assertTrue(paragraphs[0]["Copyright"].endswith("the sagmax authors"), paragraphs[0])
        self.assertEqual(paragraphs[0]["License"], "Expat")
        licences = [p for p in paragraphs if "Files" not in p and p["License"].startswith("Expat")]
        self.assertEqual(len(licences), 1, paragraphs)
        heading, *text = licences[0]["License"].split("\n")
        self.assertEqual(heading, "Expat")
        with open(os.path.join(SOURCE, "LICENSE"), encoding="ascii") as f:
            licence = f.read().split("\n\n", 2)[2]
        self.assertEqual("\n".join("" if line == " ." else line[1:] for line in text) + "\n",
                         licence)

    def test_copyright_gives_the_files_made_from_others_work_their_own_licence(self):
        header, *paragraphs = self.copyright_paragraphs()
        texts = {p["License"].split("\n", 1)[0]: p["License"] for p in paragraphs
                 if "Files" not in p}
        # Every licence a Files paragraph names is written out.
        for paragraph in paragraphs:
            if "Files" in paragraph:
                self.assertIn(paragraph["License"], texts, paragraph)
        with open(os.path.join(SOURCE, "src", "preview", "bitmap_font_data.cc"),
                  encoding="utf-8") as f:
            head = f.read().split("\n\n", 1)[0]
        # The notice the font file quotes from its source, from the permission to the end.
        quoted = head[head.index("Permission is hereby granted"):head.index("\n//\n// Bytes")]
        font_notice = " ".join(re.sub(r"^//", "", quoted, flags=re.M).split())
        for path, holder, notice in (
                ("src/preview/bitmap_font_data.cc", "Dmitry Bolkhovityanov", font_notice),
                ("docs/rip-screen.png", "Dmitry Bolkhovityanov", font_notice),
                ("src/text/letter_forms_table.inc", "Unicode, Inc.",
                 "the Unicode data files and any associated documentation")):
            with self.subTest(path=path):
                self.assertTrue(os.path.exists(os.path.join(SOURCE, path)))
                # The last paragraph whose patterns match a file is the one that holds for it.
                matching = [p for p in paragraphs if "Files" in p and
                            any(fnmatch.fnmatchcase(path, pattern)
                                for pattern in p["Files"].split())]
                self.assertIn(holder, matching[-1]["Copyright"])
                text = " ".join(texts[matching[-1]["License"]].split("\n", 1)[1]
                                .replace("\n .\n", "\n").split())
                self.assertIn(notice, text)

    def test_change_log_begins_with_the_installed_programs_version(self):
        log = gunzip(self.installed(DOC + "changelog.gz")).decode("utf-8")
        version = check_call(self, [*EMULATOR, self.installed("bin/sagmax"), "--version"])
        self.assertEqual(log.splitlines()[0], "sagmax (" + version.stdout.decode().split()[1]
                         + ") unstable; urgency=medium")
        # A Debian change log, as dpkg reads one, dated from CHANGELOG.md's heading.
        with open(os.path.join(SOURCE, "CHANGELOG.md"), encoding="utf-8") as f:
            released = re.search(r"^## \S+, (\d{4}-\d\d-\d\d)$", f.read(), re.M).group(1)
        if shutil.which("dpkg-parsechangelog"):
            parsed = subprocess.run(["dpkg-parsechangelog", "-l-", "-STimestamp"], input=log.encode(),
                                    capture_output=True, timeout=60)
            self.assertEqual(parsed.returncode, 0, parsed.stderr.decode())
            self.assertEqual(time.strftime("%Y-%m-%d", time.gmtime(int(parsed.stdout))), released)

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
        page = self.installed("share/man/man1/sagmax.1.gz")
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
        page = gunzip(self.installed("share/man/man1/sagmax.1.gz"))
        done = subprocess.run(["groff", "-ww", "-man", "-Tutf8", "-z"], input=page,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        self.assertEqual(done.returncode, 0)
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

    def staged_units(self):
        """The installed units, running the installed program, with the instance of the folder
        /srv/bbs/text beside them, as systemd-escape --path names it."""
        units = scratch_directory(self, "sagmax-units.")
        service = read(self.installed(DOC + "examples/sagmax@.service")).decode()
        # The unit runs /usr/bin/sagmax; here that is the program just installed.
        self.assertEqual(service.count("\nExecStart=/usr/bin/sagmax\n"), 1)
        service = service.replace("\nExecStart=/usr/bin/sagmax\n",
                                  "\nExecStart=" + self.installed("bin/sagmax") + "\n")
        with open(os.path.join(units, "sagmax@.service"), "w") as f:
            f.write(service)
        shutil.copy(self.installed(DOC + "examples/sagmax@.timer"), units)
        # The instance of the folder /srv/bbs/text, as systemd-escape --path names it.
        for kind in ("service", "timer"):
            os.symlink(f"sagmax@.{kind}", os.path.join(units, f"sagmax@srv-bbs-text.{kind}"))
        return units

    @needs_tools("systemd-analyze")
    def test_service_and_timer_verify_against_the_installed_program(self):
        units = self.staged_units()
        command = ["systemd-analyze", "verify"]
        if missing_tools("man"):
            # Documentation=man:sagmax(1) is checked with man, when there is one.
            command.append("--man=no")
        env = dict(os.environ, MANPATH=self.installed("share/man"))
        done = subprocess.run(command + [os.path.join(units, "sagmax@srv-bbs-text.service"),
                                         os.path.join(units, "sagmax@srv-bbs-text.timer")],
                              cwd=units, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        # An unknown key is only a warning, so a clean verify says nothing at all.
        self.assertEqual((done.returncode, done.stderr.decode()), (0, ""))

    @needs_tools("systemd-analyze")
    def test_service_is_sandboxed_to_its_folder(self):
        units = self.staged_units()
        done = check_call(self, ["systemd-analyze", "security", "--offline=yes", "--man=no",
                                 "sagmax@srv-bbs-text.service"], cwd=units)
        report = done.stdout.decode()
        level = re.search(r"Overall exposure level for sagmax@srv-bbs-text\.service: (\d+\.\d)",
                          report)
        self.assertIsNotNone(level, report)
        self.assertLessEqual(float(level.group(1)), 4.0, report)
        # Whatever else the score allows, the run never reaches the network, a device, or
        # any writable place but its folder.
        for sandbox in ("✓ RestrictAddressFamilies=~AF_(INET|INET6)", "✓ PrivateDevices=",
                        "✓ NoNewPrivileges=", "✓ PrivateTmp=", "✓ ProtectHome=",
                        "✓ SystemCallFilter=~@"):
            self.assertIn(sandbox, report)
        parser = configparser.ConfigParser(interpolation=None, strict=False)
        parser.optionxform = str
        parser.read(os.path.join(units, "sagmax@.service"))
        self.assertEqual(parser["Service"]["ProtectSystem"], "strict")
        self.assertEqual(parser["Service"]["ReadWritePaths"], "%f")

    @unittest.skipIf(EMULATOR, "a trace of the emulator is not one of the program")
    @needs_tools("systemd-analyze", "strace")
    def test_service_allows_every_system_call_of_a_run_that_keeps_its_screens_group(self):
        # Screens that exist with a group other than the run's own: the run gives their
        # replacements that group back, which takes a chown call.
        work = scratch_directory(self, "sagmax-install-calls.")
        for name in SAMPLE_FILES:
            shutil.copy(self.installed("share/sagmax/" + name), work)
        others = [gid for gid in os.getgroups() if gid != os.getegid()]
        group = 65534 if os.geteuid() == 0 else (others[0] if others else None)
        if group is None:
            self.skipTest("this user belongs to no group but its own")
        for name in SCREEN_SIZES:
            open(os.path.join(work, name), "wb").close()
            os.chown(os.path.join(work, name), -1, group)
        trace = os.path.join(scratch_directory(self, "sagmax-install-trace."), "trace")
        done = subprocess.run(["strace", "-f", "-qq", "-o", trace, self.installed("bin/sagmax")],
                              cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, start_new_session=True, timeout=60,
                              env=traced_environment())
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        with open(trace, encoding="latin-1") as f:
            called = set(re.findall(r"^(?:\d+ +)?(\w+)\(", f.read(), re.M))
        self.assertTrue({"lchown", "fchownat", "fchown", "chown"} & called, sorted(called))
        for name in SCREEN_SIZES:
            self.assertEqual(os.stat(os.path.join(work, name)).st_gid, group, name)
        # The calls the unit's filter lets through: its first SystemCallFilter= is the list
        # allowed, and each later one takes calls out (~) or puts them back, in order.
        filters = [line.split("=", 1)[1].split()
                   for line in read(self.installed(DOC + "examples/sagmax@.service"))
                   .decode().splitlines() if line.startswith("SystemCallFilter=")]
        self.assertFalse(filters[0][0].startswith("~"),
                         "the filter does not begin with the calls allowed")
        allowed = set()
        for names in filters:
            denied = names[0].startswith("~")
            calls = system_calls(name.lstrip("~") for name in names)
            allowed = allowed - calls if denied else allowed | calls
        self.assertEqual(called - allowed, set(), "calls of a run that the unit refuses")

    def test_service_outlasts_a_run_that_waits_for_the_lock_and_fails(self):
        parser = configparser.ConfigParser(interpolation=None, strict=False)
        parser.optionxform = str
        parser.read(self.installed(DOC + "examples/sagmax@.service"))
        timeout = re.fullmatch(r"(\d+)(s|min)", parser["Service"]["TimeoutStartSec"])
        self.assertIsNotNone(timeout, parser["Service"]["TimeoutStartSec"])
        seconds = int(timeout.group(1)) * (60 if timeout.group(2) == "min" else 1)
        # The run waits up to 60 s for another run's lock, then pauses 5 s on its error;
        # systemd must not kill it before it has said why, even on a slow card.
        self.assertGreaterEqual(seconds, 60 + 5 + 30)

    def test_service_runs_once_in_the_instances_folder_with_output_to_the_journal(self):
        # strict=False: SystemCallFilter= comes twice, the calls allowed and those taken out.
        parser = configparser.ConfigParser(interpolation=None, strict=False)
        parser.optionxform = str
        parser.read(self.installed(DOC + "examples/sagmax@.service"))
        service = parser["Service"]
        self.assertEqual(service["Type"], "oneshot")
        # %f is the instance name unescaped into a path: /srv/bbs/text for srv-bbs-text.
        self.assertEqual(service["WorkingDirectory"], "%f")
        self.assertEqual(parser["Unit"]["RequiresMountsFor"], "%f")
        self.assertEqual(service["StandardOutput"], "journal")
        self.assertEqual(service["StandardError"], "journal")
        parser = configparser.ConfigParser(interpolation=None, strict=True)
        parser.optionxform = str
        parser.read(self.installed(DOC + "examples/sagmax@.timer"))
        # With no Unit=, the timer starts the service of its own instance.
        self.assertNotIn("Unit", parser["Timer"])
        self.assertEqual(parser["Install"]["WantedBy"], "timers.target")


def system_calls(names):
    """The system calls that names of calls and of systemd's groups of calls (@...) stand for."""
    calls = set()
    for name in names:
        if not name.startswith("@"):
            calls.add(name)
            continue
        done = subprocess.run(["systemd-analyze", "syscall-filter", name],
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, check=True,
                              timeout=60)
        members = [line.strip() for line in done.stdout.decode().splitlines()[1:]]
        calls |= system_calls(member for member in members
                              if member and not member.startswith("#"))
    return calls


def debian_depends(program, objdump="objdump"):
    """The Depends cmake/debian-minimum-versions.cmake works out for a program."""
    done = subprocess.run(["cmake", f"-DPROGRAM={program}", f"-DOBJDUMP={objdump}", "-P",
                           os.path.join(SOURCE, "cmake", "debian-minimum-versions.cmake")],
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=60)
    return done.returncode, done.stdout.decode().strip(), done.stderr.decode()


def skip_a_sanitizer_build(test):
    """The sanitizer build links the sanitizers' runtimes, which no release is made with."""
    with open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8") as f:
        if "SAGMAX_SANITIZE:BOOL=ON\n" in f.read():
            test.skipTest("the sanitizer build links the sanitizers' runtimes")


def cached_tool(name):
    """A tool the build directory's CMake cache names, such as CMAKE_OBJDUMP."""
    with open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    raise AssertionError(f"{BUILD}/CMakeCache.txt has no {name}")


@needs_tools("cmake")
class DebianDependsFromSymbolVersions(unittest.TestCase):
    """The mapping from symbol versions to Debian versions, given objdump's report of a
    program, through a stand-in objdump."""

    def depends_of(self, report):
        scratch = scratch_directory(self, "sagmax-depends.")
        objdump = os.path.join(scratch, "objdump")
        with open(objdump, "w") as f:
            f.write("#!/bin/sh\ncat <<'REPORT'\n" + report + "REPORT\n")
        os.chmod(objdump, 0o755)
        return debian_depends(os.path.join(scratch, "program"), objdump)

    def report(self, needed, versions):
        lines = [f"  NEEDED               {name}" for name in needed]
        lines.append("Version References:")
        for library, nodes in versions.items():
            lines.append(f"  required from {library}:")
            lines += [f"    0x0{i:07x} 0x00 {i:02d} {node}" for i, node in enumerate(nodes, 2)]
        return "\n".join(lines) + "\n"

    def test_the_highest_version_of_each_library_wins(self):
        cases = [
            # An arm64 program as this one is built: libm's versions count for libc6 too.
            ({"libc.so.6": ["GLIBC_2.17", "GLIBC_2.34", "GLIBC_2.28"],
              "libm.so.6": ["GLIBC_2.29"],
              "libstdc++.so.6": ["GLIBCXX_3.4", "CXXABI_1.3.9", "GLIBCXX_3.4.26",
                                 "GLIBCXX_3.4.21"],
              "libgcc_s.so.1": ["GCC_3.0"]},
             "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 9)"),
            # Versions compare as numbers, not as text: 10.2 is above 9, 2.4 below 2.17.
            ({"libc.so.6": ["GLIBC_2.4", "GLIBC_2.17"],
              "libstdc++.so.6": ["GLIBCXX_3.4.28", "GLIBCXX_3.4.26"]},
             "libc6 (>= 2.17), libstdc++6 (>= 10.2)"),
        ]
        for versions, want in cases:
            with self.subTest(want=want):
                status, depends, errors = self.depends_of(self.report(versions, versions))
                self.assertEqual((status, depends), (0, want), errors)

    def test_a_library_needed_without_versions_is_named_bare(self):
        status, depends, errors = self.depends_of(
            self.report(["libc.so.6", "libgcc_s.so.1"], {"libc.so.6": ["GLIBC_2.34"]}))
        self.assertEqual((status, depends), (0, "libc6 (>= 2.34), libgcc-s1"), errors)

    def test_what_the_tables_do_not_know_is_an_error(self):
        cases = [
            (["libz.so.1"], {}, "needs libz.so.1, whose Debian package"),
            (["libstdc++.so.6"], {"libstdc++.so.6": ["GLIBCXX_3.4.99"]},
             "No Debian version of libstdc++6 is known for the symbol version GLIBCXX_3.4.99"),
            (["libc.so.6"], {"libc.so.6": ["GLIBC_PRIVATE"]},
             "No Debian version of libc6 is known for the symbol version GLIBC_PRIVATE"),
        ]
        for needed, versions, message in cases:
            with self.subTest(message=message):
                status, depends, errors = self.depends_of(self.report(needed, versions))
                self.assertNotEqual(status, 0)
                self.assertIn(message, " ".join(errors.split()))

    @skip_on_windows("the mapping is for Linux programs")
    def test_the_mapping_covers_every_symbol_version_the_built_program_asks_for(self):
        if not os.path.exists(os.path.join(BUILD, "CMakeCache.txt")):
            self.skipTest(f"{BUILD} is not a CMake build directory")
        skip_a_sanitizer_build(self)
        status, depends, errors = debian_depends(SAGMAX, cached_tool("CMAKE_OBJDUMP"))
        self.assertEqual(status, 0, errors)
        names = [item.split()[0] for item in depends.split(", ")]
        self.assertEqual(names, ["libc6", "libgcc-s1", "libstdc++6"])
        self.assertTrue(all("(>= " in item for item in depends.split(", ")), depends)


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
        # The project, not a person, maintains the package.
        self.assertRegex(control["Maintainer"], r"^sagmax project <[^<>@\s]+@[^<>@\s]+>$")
        self.assertEqual(os.path.basename(self.package), f"sagmax_1.1_{architecture}.deb")

    def test_depends_are_the_oldest_libraries_the_program_runs_with(self):
        skip_a_sanitizer_build(self)
        done = check_call(self, ["dpkg-deb", "--field", self.package, "Depends"])
        depends = done.stdout.decode().strip()
        # Names as the target's archive has them, no build machine's cross packages and no
        # architecture qualifiers, each with the oldest version that has every symbol
        # version the program asks for. This machine's package gets its Depends from
        # dpkg-shlibdeps and the real symbols files of libc6, libstdc++6 and libgcc-s1, so
        # there the mapping that the cross-builds use must agree with them.
        status, mapped, errors = debian_depends(self.installed("bin/sagmax"),
                                                cached_tool("CMAKE_OBJDUMP"))
        self.assertEqual(status, 0, errors)
        self.assertEqual(depends, mapped)

    @needs_tools("lintian")
    def test_lintian_finds_no_error_and_no_warning(self):
        done = subprocess.run(["lintian", "--fail-on", "error,warning", self.package],
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=600)
        found = [line for line in done.stdout.decode().splitlines()
                 if line.startswith(("E:", "W:"))]
        self.assertEqual((done.returncode, found), (0, []), done.stdout.decode())

    def test_installs_runs_as_its_documents_say_and_removes_without_a_trace(self):
        # The package has no maintainer scripts, so dpkg runs nothing of the target's while
        # it installs it into a private root, with a status database of its own.
        done = check_call(self, ["dpkg-deb", "--ctrl-tarfile", self.package])
        members = {os.path.basename(name) for name in
                   subprocess.run(["tar", "-t"], input=done.stdout, stdout=subprocess.PIPE,
                                  check=True).stdout.decode().split()}
        self.assertEqual(members - {""}, {"control", "md5sums"})
        root = scratch_directory(self, "sagmax-dpkg-root.")
        admin = os.path.join(root, "var", "lib", "dpkg")
        for folder in ("info", "updates"):
            os.makedirs(os.path.join(admin, folder))
        open(os.path.join(admin, "status"), "w").close()
        dpkg = ["dpkg", f"--root={root}", f"--log={root}/dpkg.log", "--force-not-root",
                "--force-depends", "--force-architecture"]
        check_call(self, dpkg + ["--install", self.package])

        # The installed scheduling document says how to set up a text folder; its cp line,
        # with the paths inside the private root, does it.
        scheduling = gunzip(os.path.join(root, "usr/share/doc/sagmax/docs/scheduling.md.gz"))
        setup = re.search(rb"^cp (/usr/share/sagmax/\S+(?: /usr/share/sagmax/\S+)*) (/\S+)/$",
                          scheduling, re.M)
        self.assertIsNotNone(setup, "the scheduling document has no cp line for the samples")
        # The folder then belongs to the account that runs sagmax, or every run there fails.
        owner = re.search(rb"^chown -R (\w+):\w+ " + re.escape(setup.group(2)) + rb"$",
                          scheduling, re.M)
        self.assertIsNotNone(owner, "the scheduling document does not give the folder away")
        text = root + setup.group(2).decode()
        os.makedirs(text)
        for sample in setup.group(1).decode().split():
            shutil.copy(root + sample, text)
        # The installed crontab line says how a night's run goes.
        crontab = read(os.path.join(root, "usr/share/doc/sagmax/examples/sagmax.crontab"))
        run = re.search(rb"^5 0 \* \* \* cd (\S+) && (/usr/bin/sagmax) >/dev/null$", crontab, re.M)
        self.assertIsNotNone(run, "the crontab example has no line that runs sagmax")
        self.assertEqual(run.group(1), setup.group(2))
        self.assertIn(b"crontab -e -u " + owner.group(1), crontab)
        done = subprocess.run([*EMULATOR, root + run.group(2).decode()], cwd=text,
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, start_new_session=True, timeout=30)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        for name, size in SCREEN_SIZES.items():
            self.assertEqual(os.path.getsize(os.path.join(text, name)), size, name)

        check_call(self, dpkg + ["--purge", "sagmax"])
        # What is left is the sysop's own folder and dpkg's database, no more.
        left = {name for name in files_below(root)
                if not name.startswith(("var/lib/dpkg/", "srv/")) and name != "dpkg.log"}
        self.assertEqual(left, set())
        self.assertFalse(os.path.exists(os.path.join(root, "usr")))


if __name__ == "__main__":
    unittest.main()
