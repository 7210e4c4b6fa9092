#!/usr/bin/env bash
# Times whole sagmax runs on large entry files beside the read floor (bench/read_floor.cc: the
# file read in the scan's windows, one memchr over every byte), wc -l and cat on the same files,
# side by side in rounds of hyperfine runs, and measures the run's peak memory; then the run on
# the shipped sample files beside cat of them.
#
#   bench/run.sh           1 MiB, 256 MiB and 1 GiB files, each with CR LF and with LF line ends
#   bench/run.sh --quick   the 1 MiB files only, with fewer runs (for CI's smoke run)
#
# Builds sagmax (Release) from this checkout into build-bench/ (SAGMAX_BENCH_BUILD names another
# directory), writes the entry files into a scratch directory under $TMPDIR and removes them at
# the end. The tables are printed in Markdown. The script fails only when something does not
# work (a tool is missing, the build fails, a run fails or does not find its entry), never on a
# time: the targets are reported, not enforced.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
quick=false
case "${1:-}" in
  "") ;;
  --quick) quick=true ;;
  *) echo "usage: bench/run.sh [--quick]" >&2; exit 2 ;;
esac

# The large files' commands are timed in rounds, each command a few runs a round, so that a
# machine that slows down or speeds up while the script runs weighs on every command alike
# rather than on whichever hyperfine happened to be timing.
if $quick; then
  sizes=(1M)
  runs=10
  rounds=2
  runs_a_round=5
else
  sizes=(1M 256M 1G)
  runs=20
  rounds=5
  runs_a_round=6
fi

fail() {
  echo "bench/run.sh: $*" >&2
  exit 1
}

# hyperfine times the commands; /usr/bin/time (Debian's time) measures peak memory.
bash "$root/scripts/install-deps.sh"
for tool in cmake python3 setsid; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done

build=${SAGMAX_BENCH_BUILD:-$root/build-bench}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target sagmax read_floor -j "$(nproc)" >/dev/null
sagmax="$build/sagmax"
read_floor="$build/bench/read_floor"
[ -x "$sagmax" ] || fail "the build made no $sagmax"
[ -x "$read_floor" ] || fail "the build made no $read_floor"

work=$(mktemp -d -t sagmax-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

# A run with no terminal at all: no controlling terminal (setsid), nothing to read, output
# discarded. The run itself has no pause when it succeeds. hyperfine runs every command without a
# shell (-N), with standard input and output on /dev/null. The commands sagmax is set against
# start under setsid too, so that starting setsid (about a millisecond) is in every figure and
# the ratios compare the work alone.
run_sagmax="setsid -w '$sagmax'"
in_session="setsid -w"

# Runs sagmax once in directory $1 and fails unless it exits 0.
check_run() {
  local status=0
  (cd "$1" && setsid -w "$sagmax" </dev/null >/dev/null 2>"$work/run.err") || status=$?
  [ "$status" -eq 0 ] || fail "sagmax exited $status in $1: $(cat "$work/run.err")"
}

# Prints the mean time in seconds of each command over hyperfine's JSON exports $@ (the same
# commands in the same order in each), one a line.
means() {
  python3 -c 'import json, sys
exports = [json.load(open(name))["results"] for name in sys.argv[1:]]
for results in zip(*exports):
    times = [time for result in results for time in result["times"]]
    print(sum(times) / len(times))' "$@"
}

# Prints the peak resident set size, in KiB, of one sagmax run in directory $1.
peak_rss() {
  (cd "$1" && /usr/bin/time -v setsid -w "$sagmax" </dev/null >/dev/null 2>"$work/time.out") \
    || fail "sagmax failed under /usr/bin/time in $1"
  sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/time.out"
}

echo "sagmax scan benchmark: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
echo "MB/s are 10^6 bytes a second; the ratios are throughputs, sagmax's over the other's."
echo
echo "| file | sagmax | MB/s | read floor | wc -l | cat | sagmax / read floor | sagmax / wc -l | sagmax / cat | peak RSS |"
echo "|---|---|---|---|---|---|---|---|---|---|"

rss_all=()
for size in "${sizes[@]}"; do
  for line_end in crlf lf; do
    dir="$work/$size-$line_end"
    mkdir "$dir"
    file="$dir/sagmax.dat"
    first_line=$(python3 "$root/bench/make_entries.py" "$file" "$size" --line-end "$line_end" \
      | sed -n 's/^entry 1: //p')
    cp "$root/data/sagmax.nfo" "$dir/"
    # The copied configuration counts one entry, so every run picks "1:", which stands near the
    # end of the file: the run reads the whole file and finds its entry late.
    sed '6s/^[^\r]*/1/' "$root/data/sagmax.cfg" >"$dir/sagmax.cfg"
    check_run "$dir"
    mono=$(sed -n 3p "$dir/sagmax.cfg" | tr -d '\r')
    grep -qF "$first_line" "$dir/$mono" || fail "the run on $size $line_end did not show the \"1:\" entry"

    bytes=$(stat -c %s "$file")
    rm -f "$work"/times-*.json
    for round in $(seq "$rounds"); do
      (cd "$dir" && hyperfine -N --style none --warmup 1 --runs "$runs_a_round" \
        --export-json "$work/times-$round.json" \
        "$run_sagmax" "$in_session '$read_floor' sagmax.dat" "$in_session wc -l sagmax.dat" \
        "$in_session cat sagmax.dat" \
        >/dev/null 2>"$work/hyperfine.err") || fail "hyperfine failed on $size $line_end: $(cat "$work/hyperfine.err")"
    done
    mapfile -t t < <(means "$work"/times-*.json)
    rss=$(peak_rss "$dir")
    rss_all+=("$rss")
    python3 - "$size" "$line_end" "$bytes" "${t[@]}" "$rss" <<'EOF'
import sys
size, line_end, nbytes = sys.argv[1], sys.argv[2], int(sys.argv[3])
sagmax, floor, wc, cat = (float(x) for x in sys.argv[4:8])
rss = int(sys.argv[8])
ms = lambda t: f"{t * 1000:.1f} ms"
print(f"| {size} {'CR LF' if line_end == 'crlf' else 'LF'} | {ms(sagmax)} | "
      f"{nbytes / sagmax / 1e6:.0f} | {ms(floor)} | {ms(wc)} | {ms(cat)} | "
      f"{floor / sagmax:.2f} | {wc / sagmax:.2f} | {cat / sagmax:.2f} | {rss / 1024:.2f} MiB |")
EOF
    rm -f "$file"
  done
done

low=$(printf '%s\n' "${rss_all[@]}" | sort -n | head -n 1)
high=$(printf '%s\n' "${rss_all[@]}" | sort -n | tail -n 1)
echo
echo "Peak RSS from $(awk -v k="$low" 'BEGIN { printf "%.2f", k / 1024 }') to" \
  "$(awk -v k="$high" 'BEGIN { printf "%.2f", k / 1024 }') MiB" \
  "(spread $(awk -v l="$low" -v h="$high" 'BEGIN { printf "%.1f", (h - l) * 100 / l }') %)."

# The shipped sample files as they are: 81 entries, a random pick, the three screens. Every run
# but the first empties and rewrites the screens that the one before it left, as a nightly run
# does; the second timing removes them first, to show what rewriting costs on this file system.
dir="$work/shipped"
mkdir "$dir"
cp "$root/data/sagmax.cfg" "$root/data/sagmax.dat" "$root/data/sagmax.nfo" "$dir/"
check_run "$dir"
screens=$(sed -n '3,5p' "$dir/sagmax.cfg" | tr -d '\r' | tr '\n' ' ')
cat_shipped="cat sagmax.cfg sagmax.dat sagmax.nfo"
(cd "$dir" && hyperfine -N --style none --warmup 5 --runs $((runs * 10)) \
  --export-json "$work/shipped.json" "$run_sagmax" "$cat_shipped" "setsid -w $cat_shipped" \
  >/dev/null 2>"$work/hyperfine.err") || fail "hyperfine failed on the shipped files: $(cat "$work/hyperfine.err")"
(cd "$dir" && hyperfine -N --style none --warmup 5 --runs $((runs * 10)) \
  --prepare "rm -f $screens" --export-json "$work/shipped-fresh.json" "$run_sagmax" \
  >/dev/null 2>"$work/hyperfine.err") || fail "hyperfine failed on the shipped files: $(cat "$work/hyperfine.err")"
check_run "$dir"
shipped_bytes=$(cat "$dir/sagmax.cfg" "$dir/sagmax.dat" "$dir/sagmax.nfo" | wc -c)
python3 - "$shipped_bytes" $(means "$work/shipped.json") $(means "$work/shipped-fresh.json") <<'EOF'
import sys
nbytes = int(sys.argv[1])
run, cat, setsid_cat, fresh = (float(x) for x in sys.argv[2:6])
ms = lambda t: f"{t * 1000:.2f} ms"
print()
print(f"Shipped data/, {nbytes} bytes in the three files:")
print()
print("| sagmax | sagmax, no screens before | cat of the three files | setsid cat |"
      " sagmax / cat (time) | sagmax / setsid cat (time) |")
print("|---|---|---|---|---|---|")
print(f"| {ms(run)} | {ms(fresh)} | {ms(cat)} | {ms(setsid_cat)} | {run / cat:.2f} |"
      f" {run / setsid_cat:.2f} |")
EOF
