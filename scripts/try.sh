#!/usr/bin/env bash
# Builds sagmax, runs it on the shipped sample files in build/try/ (emptied first, so each run
# replaces the last), and shows what it wrote: the ANSI screen, converted from code page 437
# for this terminal, and under it the run's exit status and where the files are. All of it
# fits an 80 x 25 terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --run

echo "Building sagmax in build/ ..."
mkdir -p build
# Only the program: the tests and their packages are for scripts/test.sh.
if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF &&
  cmake --build build -j "$(nproc)" --target sagmax; } >build/try-build.log 2>&1; then
  cat build/try-build.log >&2
  echo "The build failed; the messages above say why." >&2
  exit 1
fi

try=build/try
rm -rf "$try"
mkdir -p "$try"
cp data/sagmax.cfg data/sagmax.dat data/sagmax.nfo "$try"/
status=0
# With standard error going to a file, sagmax writes the cause of a failed run there.
(cd "$try" && ../sagmax 2>sagmax.err) || status=$?

written=()
for screen in sagmono.asc sagansi.ans sagrip.rip; do
  [ -f "$try/$screen" ] && written+=("$screen")
done
if [ -f "$try/sagansi.ans" ]; then
  # The screen clears the terminal and places its own rows 1 to 20; the lines below follow it.
  iconv -f CP437 -t UTF-8 "$try/sagansi.ans"
  printf '\033[0m'
fi
if [ "$status" -eq 0 ]; then
  echo "sagmax ended with status 0, a good run."
else
  echo "sagmax ended with status $status: $(tr -d '\r' <"$try/sagmax.err" | head -n 1)"
fi
if [ ${#written[@]} -gt 0 ]; then
  echo "Screens in $try/: ${written[*]}"
else
  echo "No screen was written; the files it ran on are in $try/."
fi
