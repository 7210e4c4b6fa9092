#!/usr/bin/env bash
# Cross-builds sagmax for another system and tests it there through an emulator:
#   scripts/cross-test.sh TRIPLET        (for example x86_64-w64-mingw32)
# with the toolchain file cmake/toolchains/TRIPLET.cmake, whose CMAKE_CROSSCOMPILING_EMULATOR
# runs the target's programs here. GoogleTest is built from Debian's sources for the target
# into build-TRIPLET/, then sagmax is built there; the unit tests run through the emulator,
# the end-to-end tests get it as SAGMAX_EMULATOR. Last come the byte-for-byte comparison with
# the native build and the package.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 1 ]; then
  echo "usage: $0 TRIPLET" >&2
  exit 2
fi
triplet=$1
toolchain=$PWD/cmake/toolchains/$triplet.cmake
if [ ! -f "$toolchain" ]; then
  echo "no toolchain file cmake/toolchains/$triplet.cmake" >&2
  exit 2
fi

jobs=$(nproc)
[ "$jobs" -le 6 ] || jobs=6
build=$PWD/build-$triplet
gtest_build=$build/googletest-build
gtest_prefix=$build/googletest

echo "-- GoogleTest for $triplet"
if [ ! -e "$gtest_prefix/.installed" ]; then
  cmake -S /usr/src/googletest -B "$gtest_build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -DBUILD_GMOCK=OFF \
    -DINSTALL_GTEST=ON >/dev/null
  cmake --build "$gtest_build" -j "$jobs" >/dev/null
  cmake --install "$gtest_build" >/dev/null
  touch "$gtest_prefix/.installed"
fi

echo "-- the native build, to compare with"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target sagmax

echo "-- sagmax for $triplet"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_PREFIX_PATH="$gtest_prefix" -DBUILD_TESTING=ON -DSAGMAX_BENCHMARKS=OFF \
  -DSAGMAX_NATIVE_BIN="$PWD/build/sagmax" >/dev/null
cmake --build "$build" -j "$jobs"

echo "-- unit and end-to-end tests through the emulator"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" -E '^e2e\.test_native_build$'

echo "-- the same inputs through the native and the $triplet build, byte for byte"
ctest --test-dir "$build" --output-on-failure --no-tests=error -R '^e2e\.test_native_build$'

echo "-- the package"
(cd "$build" && cpack >/dev/null)
if [ -x scripts/check-package-$triplet.sh ]; then
  bash scripts/check-package-"$triplet".sh "$build"
fi
