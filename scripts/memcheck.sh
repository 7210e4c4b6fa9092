#!/usr/bin/env bash
# Runs sagmax under valgrind's memcheck, built as for use (RelWithDebInfo, no sanitizers) in
# build-memcheck/: once on the shipped data files, which must write the three screens, and
# once in an empty directory, which takes the error exit (and its 5 s pause). Fails on any
# invalid read or write, use of an uninitialised value, bad free or leak that valgrind reports.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh

build=build-memcheck
echo "== build sagmax in $build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAGMAX_SANITIZE=OFF -DSAGMAX_WERROR=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target sagmax
program="$root/$build/sagmax"

scratch=$(mktemp -d -t sagmax-memcheck.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failed=0

# Runs the program under valgrind in directory $1 as an unattended job would: in a session of
# its own with no terminal, and nothing on standard input. Sets $status to its exit status.
run() {
  local directory=$1 name=$2
  status=0
  (cd "$directory" && setsid -w valgrind --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect --track-origins=yes \
    --log-file="$scratch/$name.valgrind" "$program" </dev/null >"$scratch/$name.out" \
    2>"$scratch/$name.err") || status=$?
  echo "$name run: exit status $status; $(grep -E 'ERROR SUMMARY' "$scratch/$name.valgrind" |
    sed 's/^==[0-9]*== //')"
  if [ "$status" -eq 99 ] || ! grep -q 'ERROR SUMMARY: 0 errors' "$scratch/$name.valgrind"; then
    echo "valgrind found errors in the $name run:" >&2
    cat "$scratch/$name.valgrind" >&2
    failed=1
  fi
}

echo "== the good run, on the shipped data files"
mkdir "$scratch/good"
cp data/sagmax.cfg data/sagmax.dat data/sagmax.nfo "$scratch/good/"
run "$scratch/good" good
if [ "$status" -ne 0 ]; then
  echo "the good run ended with status $status; standard error said:" >&2
  cat "$scratch/good.err" >&2
  failed=1
fi
# The screens the shipped configuration names on its lines 3 to 5 (the RIP screen's path is
# the fifth line less its leading space).
for line in 3 4 5; do
  screen=$(sed -n "${line}p" data/sagmax.cfg | tr -d '\r' | sed 's/^ *//')
  if [ ! -s "$scratch/good/$screen" ]; then
    echo "the good run did not write $screen" >&2
    failed=1
  fi
done

echo "== the error run, in an empty directory"
mkdir "$scratch/error"
run "$scratch/error" error
# The error exit's status is the program's own business here; only a crash or valgrind's own
# status counts against the run.
if [ "$status" -ge 128 ]; then
  echo "the error run was killed (status $status)" >&2
  failed=1
fi

[ "$failed" -eq 0 ] && echo "memcheck: no errors"
exit "$failed"
