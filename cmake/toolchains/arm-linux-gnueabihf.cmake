# Cross-builds sagmax for 32-bit ARM Linux with hardware floating point (Raspberry Pi OS 32-bit
# on ARMv7 and later) with Debian's cross compiler, and runs what it builds under QEMU's
# user-mode emulator.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(SAGMAX_CROSS_TRIPLET arm-linux-gnueabihf)
set(SAGMAX_CROSS_QEMU qemu-arm)
# The Debian architecture of the package made from this build.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
include(${CMAKE_CURRENT_LIST_DIR}/../debian-linux-cross.cmake)
