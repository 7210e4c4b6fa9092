#!/usr/bin/env bash
# Builds sagmax, with warnings as errors, and runs every test twice: once as built for use, and once built with the
# address and undefined-behaviour sanitizers. In between: the benchmarks once on a small file,
# only to show they still work; the run under valgrind; a bounded fuzzing run; and the
# cross-builds for 64-bit and 32-bit ARM, tested under QEMU, and for Windows, tested under
# Wine, each compared with this build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)

echo "== build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DSAGMAX_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== benchmarks, once on a small file (no time is asserted)"
bash bench/run.sh --quick

echo "== the whole run under valgrind's memcheck"
bash scripts/memcheck.sh

echo "== fuzz the line reader, the configuration reader, the entry lookup and the check, a minute each"
bash scripts/fuzz.sh 60

echo "== cross-build for arm64 and armhf, tested under QEMU"
bash scripts/cross-test.sh aarch64-linux-gnu
bash scripts/cross-test.sh arm-linux-gnueabihf

echo "== cross-build for Windows, tested under Wine"
bash scripts/cross-test.sh x86_64-w64-mingw32

echo "== build and test with the address and undefined-behaviour sanitizers"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSAGMAX_SANITIZE=ON -DSAGMAX_WERROR=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
