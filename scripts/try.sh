#!/usr/bin/env bash
# Builds sagmax, runs it on the shipped sample files in a scratch directory, and shows what it
# wrote: the ANSI screen on this terminal (converted from code page 437) and the files' sizes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target sagmax

scratch=$(mktemp -d "${TMPDIR:-/tmp}/sagmax-try.XXXXXX")
cp data/sagmax.cfg data/sagmax.dat data/sagmax.nfo "$scratch"/
echo "Running sagmax in $scratch"
status=0
(cd "$scratch" && "$OLDPWD/build/sagmax") || status=$?
echo
if [ -f "$scratch/sagansi.ans" ]; then
  echo "--- the ANSI screen, sagansi.ans (it clears the terminal first):"
  iconv -f CP437 -t UTF-8 "$scratch/sagansi.ans"
  printf '\033[0m\n'
fi
echo "sagmax ended with status $status"
echo "--- files in $scratch:"
ls -l "$scratch"
