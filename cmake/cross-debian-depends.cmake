# Read by cpack before it makes the Debian package of a cross-build. The cross libraries on
# the build machine carry shlibs files but no symbols files, so dpkg-shlibdeps could only name
# the versions they were built from; the Depends come instead from the symbol versions the
# program asks for, mapped to the first Debian version of each library that has them.
if(NOT CPACK_GENERATOR STREQUAL "DEB" OR NOT CPACK_SAGMAX_PROGRAM)
  return()
endif()

include(${CPACK_SAGMAX_SOURCE}/cmake/debian-minimum-versions.cmake)
sagmax_debian_depends(${CPACK_SAGMAX_OBJDUMP} ${CPACK_SAGMAX_PROGRAM} depends)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
message(STATUS "Depends of the ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE} package: ${depends}")
