#!/usr/bin/env bash
# Measures the peak memory of sagmax --import on the same sources once and eight times over
# (the same files named eight times), so that what grows with the sources shows; the entry file
# it writes is bounded by the entry limit either way.
#
#   bench/import_memory.sh           6 MiB of sources (six files of 1 MiB), and 48 MiB
#   bench/import_memory.sh --quick   1 MiB of sources, and 8 MiB
#
# Builds sagmax (Release) from this checkout into build-bench/ (SAGMAX_BENCH_BUILD names another
# directory), writes the sources into a scratch directory under $TMPDIR and removes them at the
# end. It prints a Markdown table and fails only when something does not work, never on a
# figure: the target (the two peaks within a few MiB) is reported, not enforced.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
files=6
case "${1:-}" in
  "") ;;
  --quick) files=1 ;;
  *) echo "usage: bench/import_memory.sh [--quick]" >&2; exit 2 ;;
esac

fail() {
  echo "bench/import_memory.sh: $*" >&2
  exit 1
}

for tool in cmake python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done
[ -x /usr/bin/time ] || fail "/usr/bin/time is missing (Debian's time package)"

build=${SAGMAX_BENCH_BUILD:-$root/build-bench}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target sagmax -j "$(nproc)" >/dev/null
sagmax="$build/sagmax"
[ -x "$sagmax" ] || fail "the build made no $sagmax"

work=$(mktemp -d -t sagmax-import-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Fortune files of 1 MiB each, of quotes of a few short lines with an attribution, each quote
# its own words; a fixed seed makes every run read the same text.
python3 - "$work" "$files" <<'PY'
import random, sys
work, files = sys.argv[1], int(sys.argv[2])
rng = random.Random(41)
words = ["wisdom", "time", "light", "river", "stone", "night", "\u00e4pfel", "m\u00fche",
         "stra\u00dfe", "word", "sleep", "garden", "open", "door", "seldom", "never", "always"]
for n in range(files):
    out = []
    size = 0
    while size < 1 << 20:
        quote = " ".join(rng.choice(words) for _ in range(rng.randint(6, 14))).capitalize()
        quote += f" {rng.randrange(10**9)}.\n-- Author {rng.randrange(10**6)}\n%\n"
        out.append(quote)
        size += len(quote.encode())
    with open(f"{work}/quotes-{n}.txt", "w", encoding="utf-8") as f:
        f.write("".join(out))
PY

sources=("$work"/quotes-*.txt)
once=("${sources[@]}")
eight=()
for _ in 1 2 3 4 5 6 7 8; do eight+=("${sources[@]}"); done

# Peak resident size in KiB of one import into a fresh copy of the sample files.
peak() {
  local folder="$work/board-$1"
  shift
  mkdir -p "$folder"
  cp "$root"/data/sagmax.cfg "$root"/data/sagmax.dat "$root"/data/sagmax.nfo "$folder"
  (cd "$folder" && /usr/bin/time -f %M -o "$work/peak" "$sagmax" --import "$@" >"$work/report" \
    2>"$work/err") || fail "the import failed: $(cat "$work/err")"
  cat "$work/peak"
}

# The sources' total size in whole MiB.
mib() { cat "$@" | wc -c | awk '{ print int($1 / 1048576) }'; }
once_kib=$(peak once "${once[@]}")
eight_kib=$(peak eight "${eight[@]}")
echo "| Sources | Peak resident size |"
echo "|---------|--------------------|"
echo "| $(mib "${once[@]}") MiB, once | $((once_kib / 1024)) MiB ($once_kib KiB) |"
echo "| $((8 * $(mib "${once[@]}"))) MiB, the same eight times | $((eight_kib / 1024)) MiB ($eight_kib KiB) |"
