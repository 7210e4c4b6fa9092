#!/usr/bin/env bash
# Runs the end-to-end tests that drive a real terminal and send signals (test_console,
# test_screens_on_terminal, test_signals_on_terminal) ten times over, or ROUNDS times, while
# every core is kept busy by stress-ng: a test that waits for a length of time rather than for a
# state fails here sooner or later. Uses the program in build/, built first when it is missing.
#   scripts/load-check.sh [ROUNDS]
# Prints each round's outcome and ends with "N of N rounds passed"; the exit status is 1 when a
# round failed, and each failed round's report is kept in build/load-check/.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-10}

if ! command -v stress-ng >/dev/null; then
  echo "$0: stress-ng is not installed; scripts/install-deps.sh installs it" >&2
  exit 1
fi
if [ ! -x build/sagmax ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAGMAX_WERROR=ON >/dev/null
  cmake --build build -j "$(nproc)" --target sagmax >/dev/null
fi
reports=build/load-check
rm -rf "$reports"
mkdir -p "$reports"

# One CPU stressor on every core, at the tests' own priority, for as long as the rounds last.
stress-ng --cpu "$(nproc)" --timeout 0 --quiet &
stress=$!
trap 'kill "$stress" 2>/dev/null; wait "$stress" 2>/dev/null || true' EXIT

export SAGMAX_BIN=$PWD/build/sagmax SAGMAX_DATA=$PWD/data PYTHONDONTWRITEBYTECODE=1
passed=0
for round in $(seq 1 "$rounds"); do
  report=$reports/round-$round.txt
  if (cd tests/e2e && python3 -m unittest test_console test_screens_on_terminal \
      test_signals_on_terminal) >"$report" 2>&1; then
    passed=$((passed + 1))
    echo "round $round: passed ($(grep -E '^Ran ' "$report"))"
    rm "$report"
  else
    echo "round $round: FAILED, see $report"
    grep -E '^(FAIL|ERROR):' "$report" || true
  fi
done
echo "$passed of $rounds rounds passed"
[ "$passed" -eq "$rounds" ]
