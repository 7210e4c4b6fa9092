# The part every Linux cross-build shares: Debian's cross compiler for SAGMAX_CROSS_TRIPLET, and
# QEMU's user-mode emulator SAGMAX_CROSS_QEMU, with the cross libraries as its root, to run
# what it builds. The toolchain files in cmake/toolchains/ set those two, the processor and the
# package's Debian architecture, then include this.
set(CMAKE_SYSTEM_NAME Linux)
set(SAGMAX_CROSS_ROOT /usr/${SAGMAX_CROSS_TRIPLET})

set(CMAKE_C_COMPILER ${SAGMAX_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${SAGMAX_CROSS_TRIPLET}-g++)
set(CMAKE_STRIP ${SAGMAX_CROSS_TRIPLET}-strip)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SAGMAX_CROSS_QEMU} -L ${SAGMAX_CROSS_ROOT})

# Libraries and headers come from the cross root (and from prefixes put on CMAKE_PREFIX_PATH,
# such as a cross-built GoogleTest); programs run during the build are the build machine's.
list(APPEND CMAKE_FIND_ROOT_PATH ${SAGMAX_CROSS_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
