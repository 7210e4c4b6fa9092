# Cross-builds sagmax for 64-bit ARM Linux (Raspberry Pi OS 64-bit and other arm64 boards) with
# Debian's cross compiler, and runs what it builds under QEMU's user-mode emulator.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(SAGMAX_CROSS_TRIPLET aarch64-linux-gnu)
set(SAGMAX_CROSS_QEMU qemu-aarch64)
# The Debian architecture of the package made from this build.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-linux-cross.cmake)
