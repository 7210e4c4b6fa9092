#!/usr/bin/env bash
# Renders the MONO and ANSI screens of one run to docs/mono-screen.png and
# docs/ansi-screen.png with ansilove.
#
#   docs/render-screens.sh [path/to/sagmax]
#
# Without an argument sagmax is built in build-docs/. The run uses the shipped sample files,
# with the configuration's entry count set to 1 so that it always shows the first entry and
# the pictures come out the same every time.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bash "$repo/scripts/install-deps.sh" --run
# ansilove is needed only here, to make the README's pictures, so the tests do not install it.
command -v ansilove >/dev/null ||
  { echo "render-screens.sh needs ansilove: apt-get install -y ansilove" >&2; exit 1; }

if [ $# -ge 1 ]; then
  sagmax=$(realpath "$1")
else
  cmake -S "$repo" -B "$repo/build-docs" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$repo/build-docs" -j "$(nproc)" --target sagmax
  sagmax="$repo/build-docs/sagmax"
fi

scratch=$(mktemp -d -t sagmax-render.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
cp "$repo/data/sagmax.cfg" "$repo/data/sagmax.dat" "$repo/data/sagmax.nfo" "$scratch"/
# Line 6 holds the entry count; the file keeps its CR LF line ends.
awk 'NR == 6 { print "1\r"; next } { print }' "$repo/data/sagmax.cfg" >"$scratch/sagmax.cfg"

# Paths 3 and 4 of the configuration name the screens; they are relative to the scratch dir.
mono=$(sed -n 3p "$scratch/sagmax.cfg" | tr -d '\r')
ansi=$(sed -n 4p "$scratch/sagmax.cfg" | tr -d '\r')
(cd "$scratch" && "$sagmax" </dev/null >/dev/null)
for screen in "$mono" "$ansi"; do
  if [ ! -s "$scratch/$screen" ]; then
    echo "sagmax wrote no $screen" >&2
    exit 1
  fi
done

# Both are rendered as code page 437 text, 80 columns, in the PC's 80 x 25 font. The MONO
# screen has no control sequences, so it comes out as plain light grey text on black.
ansilove -q -t ans -c 80 -f 80x25 -o "$repo/docs/mono-screen.png" "$scratch/$mono"
ansilove -q -t ans -c 80 -f 80x25 -o "$repo/docs/ansi-screen.png" "$scratch/$ansi"
echo "Wrote docs/mono-screen.png and docs/ansi-screen.png"
