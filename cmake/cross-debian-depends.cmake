# Read by cpack before it makes the Debian package of a cross-build. dpkg-shlibdeps finds the
# libraries the program links in the cross root, but the Debian packages that put them there
# are named for the build machine (libgcc-s1-arm64-cross, say) or qualified by architecture
# (libc6:arm64). On the target the libraries come from the plain packages, so the names lose
# both and become the package's Depends.
if(NOT CPACK_GENERATOR STREQUAL "DEB" OR NOT CPACK_SAGMAX_CROSS_LIBRARIES)
  return()
endif()

set(work ${CPACK_TOPLEVEL_DIRECTORY}/sagmax-depends)
file(MAKE_DIRECTORY ${work}/debian)
# dpkg-shlibdeps wants a control file to exist, though it reads nothing from it here.
file(TOUCH ${work}/debian/control)
execute_process(
  COMMAND dpkg-shlibdeps -O -l${CPACK_SAGMAX_CROSS_LIBRARIES} -e ${CPACK_SAGMAX_PROGRAM}
  WORKING_DIRECTORY ${work}
  OUTPUT_VARIABLE found
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE ${work})
if(NOT status EQUAL 0 OR NOT found MATCHES "^shlibs:Depends=")
  message(FATAL_ERROR "dpkg-shlibdeps could not name the libraries of "
                      "${CPACK_SAGMAX_PROGRAM}:\n${errors}")
endif()

string(REGEX REPLACE "^shlibs:Depends=" "" depends "${found}")
string(REPLACE "-${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}-cross" "" depends "${depends}")
string(REPLACE ":${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}" "" depends "${depends}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
message(STATUS "Depends of the ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE} package: ${depends}")
