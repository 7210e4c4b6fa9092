#!/usr/bin/env bash
# Cross-builds sagmax for one target, given by its triplet (the name of a toolchain file in
# cmake/toolchains/, such as aarch64-linux-gnu or x86_64-w64-mingw32), and tests it there
# through the toolchain's emulator (QEMU for ARM, Wine for Windows): the unit tests, the
# end-to-end tests, the same screens as the build for this machine byte for byte, and the
# package (a .deb for a Linux target, the zip for Windows), which is left in build-<triplet>/.
#
# GoogleTest is built once from Debian's source package with the same toolchain into
# build-<triplet>/googletest. The build for this machine, in build/, is configured when it is
# missing and brought up to date.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 1 ]; then
  targets=$(cd cmake/toolchains && ls -- *.cmake | sed 's/\.cmake$//' | tr '\n' ' ')
  echo "usage: $0 TRIPLET, one of: $targets" >&2
  exit 2
fi
triplet=$1
toolchain=$PWD/cmake/toolchains/$triplet.cmake
if [ ! -f "$toolchain" ]; then
  echo "$0: no toolchain file cmake/toolchains/$triplet.cmake" >&2
  exit 2
fi

bash scripts/install-deps.sh

jobs=$(nproc)
build=$PWD/build-$triplet
googletest=$build/googletest

echo "-- GoogleTest for $triplet"
if [ ! -e "$googletest/.installed" ]; then
  cmake -S /usr/src/googletest -B "$build/googletest-build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$googletest" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON >/dev/null
  cmake --build "$build/googletest-build" -j "$jobs" >/dev/null
  cmake --install "$build/googletest-build" >/dev/null
  touch "$googletest/.installed"
fi

echo "-- the program for this machine, to compare the screens with"
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAGMAX_WERROR=ON >/dev/null
fi
cmake --build build -j "$jobs" --target sagmax >/dev/null

echo "-- sagmax for $triplet, and its tests through the emulator"
# The Windows build's tests, and the build itself when it lists them, run under Wine: one
# server for all of them, stopped however the script ends.
if [[ $triplet == *-mingw32 ]]; then
  wine_prefix=$build/wine-prefix
  bash scripts/wine-run.sh "$wine_prefix" --start-server
  trap 'bash scripts/wine-run.sh "$wine_prefix" --stop-server' EXIT
fi
# The toolchain's find-root rules search only below the cross root, so the GoogleTest prefix
# is made a root of its own too.
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAGMAX_WERROR=ON \
  -DCMAKE_PREFIX_PATH="$googletest" -DCMAKE_FIND_ROOT_PATH="$googletest" -DBUILD_TESTING=ON \
  -DSAGMAX_BENCHMARKS=OFF -DSAGMAX_REFERENCE_BIN="$PWD/build/sagmax" >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs"

echo "-- the package for $triplet"
# A Debian package for the targets whose toolchain file names their Debian architecture; the
# project's own generator (the zip) for the rest.
if grep -q '^set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ' "$toolchain"; then
  rm -f "$build"/sagmax_*.deb
  (cd "$build" && cpack -G DEB >/dev/null)
  ls "$build"/sagmax_*.deb
else
  (cd "$build" && cpack >/dev/null)
fi
if [ -f "scripts/check-package-$triplet.sh" ]; then
  bash "scripts/check-package-$triplet.sh" "$build"
fi
