#!/usr/bin/env bash
# Checks the Windows zip that cpack made in BUILD (scripts/cross-test.sh calls it):
#   scripts/check-package-x86_64-w64-mingw32.sh BUILD
# It must hold exactly the program, the sample files, the README, the licence, the copyright
# file and the two examples, the texts with CR LF line ends; the README must be plain ASCII for
# Windows, with no Unix command in it; the program must import nothing but Windows' own DLLs;
# the program from the zip, run under Wine on the samples from the zip, must do a good run; and
# the batch file, set up as the README says, must do a good run and report a failing one.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip=$build/sagmax-$version-win64.zip
[ -f "$zip" ] || { echo "no package $zip" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/sagmax-zip.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

python3 - "$zip" "$scratch" "sagmax-$version-win64" <<'PYTHON'
import sys
import zipfile

zip_name, scratch, top = sys.argv[1:]
import re

expected = {"sagmax.exe", "sagmax.cfg", "sagmax.dat", "sagmax.nfo", "README.txt", "LICENSE.txt",
            "COPYRIGHT.txt", "sagevent.bat", "sagmax-task.xml"}
# Commands, paths and wording of a Unix system, which a Windows sysop cannot use.
UNIX = re.compile(r"\b(cat|ls|cp|mv|rm|sudo|apt|apt-get|dpkg|chmod|bash|cron|crontab|systemctl|"
                  r"journalctl|cmake|man)\b|\||\./|/usr/|/srv/|/etc/|/dev/|sagmax\(1\)|"
                  r"No such file or directory")
with zipfile.ZipFile(zip_name) as package:
    names = {info.filename for info in package.infolist() if not info.is_dir()}
    wanted = {f"{top}/{name}" for name in expected}
    if names != wanted:
        sys.exit(f"the zip holds {sorted(names)}, not {sorted(wanted)}")
    for name in ("README.txt", "LICENSE.txt", "COPYRIGHT.txt", "sagevent.bat", "sagmax-task.xml",
                 "sagmax.cfg", "sagmax.dat"):
        text = package.read(f"{top}/{name}")
        bare = text.replace(b"\r\n", b"").count(b"\n")
        if bare or not text.endswith(b"\r\n"):
            sys.exit(f"{name}: {bare} line ends without CR, or no CR LF at the end")
    readme = package.read(f"{top}/README.txt")
    if any(byte > 0x7E or (byte < 0x20 and byte not in b"\r\n") for byte in readme):
        sys.exit("README.txt: a byte that is not printable ASCII")
    for number, line in enumerate(readme.decode("ascii").split("\r\n"), 1):
        if UNIX.search(line):
            sys.exit(f"README.txt:{number}: a Unix command or path: {line}")
        if len(line) > 79:
            sys.exit(f"README.txt:{number}: {len(line)} characters, wider than a console")
    package.extractall(scratch)
print(f"{zip_name}: {len(names)} files, texts with CR LF, README.txt plain ASCII for Windows")
PYTHON

exe=$scratch/sagmax-$version-win64/sagmax.exe
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | sort -u)
# Windows' own DLLs; a DLL of the compiler's (libstdc++-6.dll, libwinpthread-1.dll) means the
# static link failed.
for dll in $imports; do
  case "${dll,,}" in
    kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | ucrtbase.dll | api-ms-win-*.dll) ;;
    *) echo "sagmax.exe imports $dll, which Windows does not ship" >&2; exit 1 ;;
  esac
done
echo "sagmax.exe imports only:" $imports

run=$scratch/run
mkdir "$run"
cp "$scratch/sagmax-$version-win64"/sagmax.{cfg,dat,nfo} "$run"/
status=0
(cd "$run" && "$OLDPWD/scripts/wine-run.sh" "$build/wine-prefix" "$exe" </dev/null >stdout 2>stderr) \
  || status=$?
if [ "$status" -ne 0 ] || [ -s "$run/stderr" ]; then
  echo "the zipped sagmax.exe ended with status $status:" >&2
  cat "$run/stderr" >&2
  exit 1
fi
for screen in sagmono.asc sagansi.ans sagrip.rip; do
  [ -s "$run/$screen" ] || { echo "the zipped sagmax.exe wrote no $screen" >&2; exit 1; }
done
[ ! -e "$run/ripscrn.dat" ] || { echo "the zipped sagmax.exe left ripscrn.dat" >&2; exit 1; }
echo "the zipped sagmax.exe did a good run on the zipped samples under Wine"

# The batch file as README.txt sets it up: the zip unpacked and left where it is, the samples
# copied into a text folder, and that folder put on the batch file's TEXTDIR line. Wine's drive
# Z: is the root of this machine's files.
text=$scratch/TEXT
mkdir "$text"
cp "$scratch/sagmax-$version-win64"/sagmax.{cfg,dat,nfo} "$text"/
batch=$scratch/sagmax-$version-win64/sagevent.bat
python3 - "$batch" "$text" <<'PYTHON'
import sys

batch, text = sys.argv[1:]
with open(batch, "rb") as f:
    lines = f.read().split(b"\r\n")
line = b"set TEXTDIR=C:\\BBS\\TEXT"
if lines.count(line) != 1:
    sys.exit("sagevent.bat has no line " + line.decode())
lines[lines.index(line)] = b"set TEXTDIR=Z:" + text.replace("/", "\\").encode()
with open(batch, "wb") as f:
    f.write(b"\r\n".join(lines))
PYTHON
windows_batch="Z:${batch//\//\\}"
run_batch() {
  local status=0
  (cd "$scratch" && "$OLDPWD/scripts/wine-run.sh" "$build/wine-prefix" cmd /c "$windows_batch" \
    </dev/null >"$scratch/batch.out" 2>&1) || status=$?
  echo "$status"
}
status=$(run_batch)
if [ "$status" -ne 0 ] || [ -s "$text/sagmax.err" ] || [ ! -s "$text/sagmono.asc" ]; then
  echo "sagevent.bat ended with status $status on the samples:" >&2
  cat "$scratch/batch.out" "$text/sagmax.err" >&2
  exit 1
fi
echo "sagevent.bat did a good run under Wine, with sagmax.exe found beside it"
rm "$text/sagmax.cfg"
status=$(run_batch)
if [ "$status" -ne 1 ] || ! grep -q "^sagmax failed with status 1:" "$scratch/batch.out" \
   || ! grep -q "^sagmax: cannot open 'sagmax.cfg': " "$scratch/batch.out" \
   || ! grep -q "^sagmax: cannot open 'sagmax.cfg': " "$text/sagmax.err"; then
  echo "sagevent.bat without sagmax.cfg ended with status $status, saying:" >&2
  cat "$scratch/batch.out" >&2
  exit 1
fi
if [ "$(tail -c 2 "$text/sagmax.err" | od -An -c | tr -d ' ')" != '\r\n' ] \
   || [ "$(tr -d '\r' <"$text/sagmax.err" | wc -l)" -ne "$(grep -c $'\r$' "$text/sagmax.err")" ]; then
  echo "sagevent.bat kept a sagmax.err whose lines do not all end in CR LF:" >&2
  od -c "$text/sagmax.err" >&2
  exit 1
fi
echo "sagevent.bat passed a failure on as status 1, with its cause shown and kept in sagmax.err, its lines ending in CR LF"
