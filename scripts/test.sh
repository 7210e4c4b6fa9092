#!/usr/bin/env bash
# Builds sagmax, with warnings as errors, and runs every test twice: once as built for use, and once built with the
# address and undefined-behaviour sanitizers. In between: a build with clang on libc++ and its
# unit tests; the benchmarks once on a small file,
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

echo "== build with clang on libc++, and run the unit tests"
# A second compiler and standard library find what one of each lets pass: a standard header
# that only comes in through another, a flag this compiler merely warns about. GoogleTest is
# built once for libc++ from Debian's googletest sources into build-clang/googletest.
clang_build=$PWD/build-clang
clang_env=(env CC=clang CXX=clang++ CXXFLAGS=-stdlib=libc++ LDFLAGS=-stdlib=libc++)
if [ ! -e "$clang_build/googletest/.installed" ]; then
  "${clang_env[@]}" cmake -S /usr/src/googletest -B "$clang_build/googletest-build" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$clang_build/googletest" \
    -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON >/dev/null
  cmake --build "$clang_build/googletest-build" -j "$jobs" >/dev/null
  cmake --install "$clang_build/googletest-build" >/dev/null
  touch "$clang_build/googletest/.installed"
fi
"${clang_env[@]}" cmake -S . -B "$clang_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
  -DSAGMAX_WERROR=ON -DSAGMAX_BENCHMARKS=OFF -DCMAKE_PREFIX_PATH="$clang_build/googletest" >/dev/null
cmake --build "$clang_build" -j "$jobs"
ctest --test-dir "$clang_build" --output-on-failure --no-tests=error -j "$jobs" --exclude-regex '^e2e\.'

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
