# Cross-builds sagmax for 32-bit ARM Linux with hardware floating point (Raspberry Pi OS 32-bit
# on ARMv7 and later) with Debian's cross compiler, and runs what it builds under QEMU's
# user-mode emulator with the cross libraries as its root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(SAGMAX_CROSS_TRIPLET arm-linux-gnueabihf)
set(SAGMAX_CROSS_ROOT /usr/${SAGMAX_CROSS_TRIPLET})
# The Debian architecture of the package made from this build.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)

set(CMAKE_C_COMPILER ${SAGMAX_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${SAGMAX_CROSS_TRIPLET}-g++)
set(CMAKE_STRIP ${SAGMAX_CROSS_TRIPLET}-strip)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L ${SAGMAX_CROSS_ROOT})

# Libraries and headers come from the cross root (and from prefixes put on CMAKE_PREFIX_PATH,
# such as a cross-built GoogleTest); programs run during the build are the build machine's.
list(APPEND CMAKE_FIND_ROOT_PATH ${SAGMAX_CROSS_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
