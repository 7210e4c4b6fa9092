#!/usr/bin/env bash
# Checks the Windows zip that cpack made in BUILD (scripts/cross-test.sh calls it):
#   scripts/check-package-x86_64-w64-mingw32.sh BUILD
# It must hold exactly the program, the sample files, the README and the two examples, the
# texts with CR LF line ends; the program must import nothing but Windows' own DLLs; and the
# program from the zip, run under Wine on the samples from the zip, must do a good run.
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
expected = {"sagmax.exe", "sagmax.cfg", "sagmax.dat", "sagmax.nfo", "README.txt",
            "sagevent.bat", "sagmax-task.xml"}
with zipfile.ZipFile(zip_name) as package:
    names = {info.filename for info in package.infolist() if not info.is_dir()}
    wanted = {f"{top}/{name}" for name in expected}
    if names != wanted:
        sys.exit(f"the zip holds {sorted(names)}, not {sorted(wanted)}")
    for name in ("README.txt", "sagevent.bat", "sagmax-task.xml", "sagmax.cfg", "sagmax.dat"):
        text = package.read(f"{top}/{name}")
        bare = text.replace(b"\r\n", b"").count(b"\n")
        if bare or not text.endswith(b"\r\n"):
            sys.exit(f"{name}: {bare} line ends without CR, or no CR LF at the end")
    package.extractall(scratch)
print(f"{zip_name}: {len(names)} files, texts with CR LF")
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
