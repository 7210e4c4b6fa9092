#!/usr/bin/env bash
# Renders the MONO and ANSI screens of one run to docs/mono-screen.png and
# docs/ansi-screen.png with ansilove, and the RIP screen, as sagmax --preview draws it, to
# docs/rip-screen.png with headless Chromium.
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
command -v chromium >/dev/null ||
  { echo "render-screens.sh needs chromium: apt-get install -y chromium" >&2; exit 1; }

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

# The RIP picture is the preview page's one <svg> element, shown alone at its own size of
# 640 x 350, the EGA screen's pixels one for one.
(cd "$scratch" && "$sagmax" --preview 1 </dev/null >"$scratch/preview.html")
{
  printf '<!DOCTYPE html><html><head><meta charset="utf-8"><style>'
  printf 'html,body{margin:0;background:#000}svg{display:block}</style></head><body>\n'
  sed -n '/<svg viewBox="0 0 640 350"/,/<\/svg>/p' "$scratch/preview.html"
  printf '</body></html>\n'
} >"$scratch/rip.html"
grep -q '</svg>' "$scratch/rip.html" || { echo "the preview page has no RIP picture" >&2; exit 1; }
rm -f "$repo/docs/rip-screen.png"
sandbox=()
# Chromium's sandbox cannot start as root.
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
chromium --headless --disable-gpu --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --hide-scrollbars "${sandbox[@]}" \
  --user-data-dir="$scratch/chromium" --window-size=640,350 \
  --screenshot="$repo/docs/rip-screen.png" "file://$scratch/rip.html" >/dev/null 2>&1
[ -s "$repo/docs/rip-screen.png" ] || { echo "Chromium wrote no docs/rip-screen.png" >&2; exit 1; }
echo "Wrote docs/mono-screen.png, docs/ansi-screen.png and docs/rip-screen.png"
