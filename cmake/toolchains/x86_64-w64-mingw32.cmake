# Cross-builds sagmax for 64-bit Windows with Debian's MinGW-w64 compiler (the posix-threads
# flavour, g++-mingw-w64-x86-64-posix). Programs built here run under Wine through
# scripts/wine-run.sh, which keeps Wine's state in the build directory.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SAGMAX_TARGET_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SAGMAX_TARGET_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SAGMAX_TARGET_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SAGMAX_TARGET_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SAGMAX_TARGET_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages built for the target (GoogleTest) are found through CMAKE_PREFIX_PATH as it is.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

get_filename_component(SAGMAX_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SAGMAX_SOURCE_ROOT}/scripts/wine-run.sh
                                  ${CMAKE_BINARY_DIR}/wine-prefix)
