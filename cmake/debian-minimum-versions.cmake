# The Depends of a Debian package for a program, worked out from the symbol versions it asks
# of each library (objdump -p, "Version References"), as dpkg-shlibdeps works them out from
# the libraries' symbols files. A cross-build needs this: Debian's cross libraries carry only
# shlibs files, which name the version they were built from (libc6 (>= 2.36)) instead of the
# oldest one the program runs with.
#
# The versions are those of Debian 12's symbols files for libc6, libstdc++6 and libgcc-s1:
# each symbol version of glibc (GLIBC_2.34) came with the libc6 of that number, and the
# tables below give the first libstdc++6 and libgcc-s1 with each of theirs. A library or a
# symbol version these do not know is an error, so a new one is looked up instead of passed
# over. As a script, it prints the Depends of one program:
#   cmake -DPROGRAM=build/sagmax [-DOBJDUMP=aarch64-linux-gnu-objdump] -P this-file

# The Debian package of each shared library, by its soname.
set(SAGMAX_DEBIAN_LIBRARY_PACKAGES
    libc.so.6=libc6 libm.so.6=libc6 ld-linux-x86-64.so.2=libc6 ld-linux-aarch64.so.1=libc6
    ld-linux-armhf.so.3=libc6 libstdc++.so.6=libstdc++6 libgcc_s.so.1=libgcc-s1)

# The first libstdc++6 with each symbol version of libstdc++.so.6.
set(SAGMAX_DEBIAN_LIBSTDCXX_VERSIONS
    CXXABI_1.3=4.1.1 CXXABI_1.3.1=4.1.1 CXXABI_1.3.2=4.3 CXXABI_1.3.3=4.3 CXXABI_1.3.4=4.3
    CXXABI_1.3.5=4.3 CXXABI_1.3.6=4.3 CXXABI_1.3.7=4.3 CXXABI_1.3.8=4.3 CXXABI_1.3.9=5
    CXXABI_1.3.10=6 CXXABI_1.3.11=10.2 CXXABI_1.3.12=9 CXXABI_1.3.13=11 CXXABI_FLOAT128=5
    CXXABI_TM_1=4.7 CXXABI_ARM_1.3.3=4.4
    GLIBCXX_3.4=4.1.1 GLIBCXX_3.4.1=4.1.1 GLIBCXX_3.4.2=4.1.1 GLIBCXX_3.4.3=4.1.1
    GLIBCXX_3.4.4=4.1.1 GLIBCXX_3.4.5=4.1.1 GLIBCXX_3.4.6=4.1.1 GLIBCXX_3.4.7=4.1.1
    GLIBCXX_3.4.8=4.1.1 GLIBCXX_3.4.9=4.2.1 GLIBCXX_3.4.10=4.3 GLIBCXX_3.4.11=4.4
    GLIBCXX_3.4.12=4.4 GLIBCXX_3.4.13=4.4.2 GLIBCXX_3.4.14=4.5 GLIBCXX_3.4.15=4.6
    GLIBCXX_3.4.16=4.6 GLIBCXX_3.4.17=4.7 GLIBCXX_3.4.18=4.8 GLIBCXX_3.4.19=4.8
    GLIBCXX_3.4.20=4.9 GLIBCXX_3.4.21=5.2 GLIBCXX_3.4.22=6 GLIBCXX_3.4.23=10.2
    GLIBCXX_3.4.24=7 GLIBCXX_3.4.25=8 GLIBCXX_3.4.26=9 GLIBCXX_3.4.27=9.1 GLIBCXX_3.4.28=10.2
    GLIBCXX_3.4.29=11 GLIBCXX_3.4.30=12)

# The first libgcc-s1 with each symbol version of libgcc_s.so.1 (GCC_3.5 is 32-bit ARM's).
set(SAGMAX_DEBIAN_LIBGCC_VERSIONS
    GCC_3.0=3.0 GCC_3.3=3.3 GCC_3.3.1=3.3.1 GCC_3.3.4=3.3.4 GCC_3.4=3.4 GCC_3.4.2=3.4.2
    GCC_3.4.4=3.4.4 GCC_3.5=3.5 GCC_4.0.0=4.0 GCC_4.2.0=4.2 GCC_4.3.0=4.3 GCC_4.5.0=4.5
    GCC_4.7.0=4.7 GCC_4.8.0=4.8 GCC_7.0.0=7 GCC_11.0=11 GCC_12.0.0=12)

# Looks KEY=VALUE up in a list of such pairs; the value, or "" when the key is not there.
function(sagmax_look_up pairs key result)
  set(found "")
  foreach(pair IN LISTS ${pairs})
    string(FIND "${pair}" "=" at)
    string(SUBSTRING "${pair}" 0 ${at} name)
    if(name STREQUAL key)
      math(EXPR at "${at} + 1")
      string(SUBSTRING "${pair}" ${at} -1 found)
      break()
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

# The first version of PACKAGE with symbol version NODE, or a fatal error.
function(sagmax_first_version package node result)
  if(package STREQUAL "libc6" AND node MATCHES "^GLIBC_([0-9]+(\\.[0-9]+)+)$")
    set(version ${CMAKE_MATCH_1})
  elseif(package STREQUAL "libstdc++6")
    sagmax_look_up(SAGMAX_DEBIAN_LIBSTDCXX_VERSIONS ${node} version)
  elseif(package STREQUAL "libgcc-s1")
    sagmax_look_up(SAGMAX_DEBIAN_LIBGCC_VERSIONS ${node} version)
  endif()
  if(NOT version)
    message(FATAL_ERROR "No Debian version of ${package} is known for the symbol version "
                        "${node}: add it to cmake/debian-minimum-versions.cmake")
  endif()
  set(${result} ${version} PARENT_SCOPE)
endfunction()

# Sets RESULT to the Depends of PROGRAM, read with OBJDUMP: "libc6 (>= 2.34), ...", sorted.
function(sagmax_debian_depends objdump program result)
  execute_process(COMMAND ${objdump} -p ${program} OUTPUT_VARIABLE headers
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${objdump} could not read ${program}:\n${errors}")
  endif()
  string(REPLACE "\n" ";" lines "${headers}")
  set(packages "")
  set(package "")
  foreach(line IN LISTS lines)
    set(library "")
    if(line MATCHES "^  NEEDED +([^ ]+)$")
      set(library ${CMAKE_MATCH_1})
    elseif(line MATCHES "^  required from ([^ ]+):$")
      set(library ${CMAKE_MATCH_1})
    endif()
    if(library)
      sagmax_look_up(SAGMAX_DEBIAN_LIBRARY_PACKAGES ${library} package)
      if(NOT package)
        message(FATAL_ERROR "${program} needs ${library}, whose Debian package "
                            "cmake/debian-minimum-versions.cmake does not know")
      endif()
      list(APPEND packages ${package})
    elseif(package AND line MATCHES "^    0x[0-9a-f]+ 0x[0-9a-f]+ [0-9]+ ([A-Za-z0-9_.]+)$")
      sagmax_first_version(${package} ${CMAKE_MATCH_1} version)
      string(MAKE_C_IDENTIFIER "minimum_${package}" slot)
      if(NOT DEFINED ${slot})
        set(${slot} ${version})
      elseif(version VERSION_GREATER ${slot})
        set(${slot} ${version})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES packages)
  list(SORT packages)
  set(depends "")
  foreach(package IN LISTS packages)
    string(MAKE_C_IDENTIFIER "minimum_${package}" slot)
    if(DEFINED ${slot})
      list(APPEND depends "${package} (>= ${${slot}})")
    else()
      list(APPEND depends "${package}")
    endif()
  endforeach()
  list(JOIN depends ", " depends)
  set(${result} "${depends}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED PROGRAM)
    message(FATAL_ERROR "usage: cmake -DPROGRAM=FILE [-DOBJDUMP=objdump] -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  if(NOT DEFINED OBJDUMP)
    set(OBJDUMP objdump)
  endif()
  sagmax_debian_depends(${OBJDUMP} ${PROGRAM} depends)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${depends}")
endif()
