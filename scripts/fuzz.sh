#!/usr/bin/env bash
# Builds the libFuzzer harnesses in build-fuzz/ with clang and runs each for a bounded time.
#   scripts/fuzz.sh [seconds per harness] [harness ...]
# The default is 60 s for each of line_reader, config, entry_file and check. Fails on any finding
# (a crash, a failed check, a leak, undefined behaviour, a hang over 5 s, over 512 MB); the
# input that caused it is kept in build-fuzz/artifacts/. What a run learns is kept in
# build-fuzz/corpus/<harness>/ and reused by the next run; fuzz/corpus/ holds the seeds.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(line_reader config entry_file check)

# clang and its libFuzzer runtime come with the rest of the test packages.
bash scripts/install-deps.sh

build=build-fuzz
mkdir -p "$build"
probe="$build/probe"
printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
  'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' >"$probe.cc"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe.cc" -o "$probe" 2>"$probe.log"; then
  echo "clang++ cannot link a libFuzzer harness:" >&2
  cat "$probe.log" >&2
  exit 1
fi

echo "== build the fuzz harnesses"
cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"

# The harnesses hand each input to the program through a scratch file; a memory-backed
# directory keeps that from waiting on the disk.
scratch_root="$build"
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_root=/dev/shm
TMPDIR=$(mktemp -d "$scratch_root/sagmax-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

# AddressSanitizer holds 256 MB of freed memory by default to catch late uses; with the readers'
# 64 and 256 KiB buffers that alone would bring a harness close to the 512 MB limit below. A
# quarter of it still catches a use of any buffer freed within the last few hundred inputs.
export ASAN_OPTIONS="quarantine_size_mb=64${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

mkdir -p "$build/artifacts"
status=0
for harness in "${harnesses[@]}"; do
  corpus="$build/corpus/$harness"
  mkdir -p "$corpus"
  log="$build/$harness.log"
  echo "== fuzz $harness for $seconds s (log: $log)"
  # The first directory is where new inputs go; the seeds are only read. A line over the
  # 32,766-byte limit and a refill of the reader's 64 KiB buffer are both within -max_len.
  if "$build/${harness}_fuzzer" "$corpus" "fuzz/corpus/$harness" \
    -max_total_time="$seconds" -timeout=5 -rss_limit_mb=512 -max_len=70000 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$harness-" >"$log" 2>&1; then
    grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units)' "$log" | tail -2 || true
  else
    status=1
    echo "FINDING in $harness:" >&2
    grep -E -A12 'FUZZ CHECK FAILED|ERROR: |SUMMARY: ' "$log" | head -40 >&2 || tail -40 "$log" >&2
    echo "reproduce with: $build/${harness}_fuzzer <the file named above, in $build/artifacts/>" >&2
  fi
done
exit "$status"
