# Makes the documentation a Unix installation ships, as Debian's policy wants it, from the
# checkout in SOURCE into OUTPUT (run by the build: cmake -DSOURCE=... -DOUTPUT=... -P this):
#   README.md.gz, docs/*.md.gz  the README and the documents it links to, gzipped, with each
#                               link to a Markdown file pointing at the .md.gz it became
#   changelog.gz                CHANGELOG.md, in the form of a Debian change log (which a
#                               package's changelog.gz is, when it has no Debian revision),
#                               gzipped
#   sagmax.1.gz                 the manual page, gzipped
# gzip -n leaves out the file's name and time, so the same sources give the same bytes.
cmake_minimum_required(VERSION 3.25)
foreach(variable SOURCE OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "unix-docs.cmake needs -D${variable}=...")
  endif()
endforeach()

function(gzip_file source target)
  get_filename_component(folder ${target} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${target}.part RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
  file(RENAME ${target}.part ${target})
endfunction()

# The Markdown files that ship; the README links to the documents, and they to nothing else.
set(markdown README.md docs/benchmarks.md docs/reliability.md docs/scheduling.md)
foreach(name ${markdown})
  file(READ ${SOURCE}/${name} text)
  string(REGEX REPLACE "\\]\\(([^):]+)\\.md\\)" "](\\1.md.gz)" text "${text}")
  file(WRITE ${OUTPUT}/plain/${name} "${text}")
  gzip_file(${OUTPUT}/plain/${name} ${OUTPUT}/${name}.gz)
endforeach()
file(REMOVE_RECURSE ${OUTPUT}/plain)

# CHANGELOG.md holds a "## VERSION, YYYY-MM-DD" heading for each release, then its changes as
# "- " items, their further lines indented by two spaces.
file(STRINGS ${SOURCE}/CHANGELOG.md lines)
set(log "")
set(trailer "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## ([^ ,]+), ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    set(version ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_2})
    set(month ${CMAKE_MATCH_3})
    set(day ${CMAKE_MATCH_4})
    # The day of the week, for the date as RFC 5322 writes it (Zeller's congruence).
    math(EXPR m "${month}")
    math(EXPR y "${year}")
    if(m LESS 3)
      math(EXPR m "${m} + 12")
      math(EXPR y "${y} - 1")
    endif()
    math(EXPR weekday "(${day} + 13 * (${m} + 1) / 5 + ${y} % 100 + ${y} % 100 / 4 + ${y} / 400 + 5 * (${y} / 100)) % 7")
    set(days Sat Sun Mon Tue Wed Thu Fri)
    list(GET days ${weekday} weekday)
    math(EXPR month_index "${month} - 1")
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET months ${month_index} month_name)
    string(APPEND log "${trailer}sagmax (${version}) unstable; urgency=medium\n\n")
    set(trailer "\n -- sagmax project <sagmax@example.org>  ${weekday}, ${day} ${month_name} ${year} 00:00:00 +0000\n\n")
  elseif(line MATCHES "^- (.*)")
    string(APPEND log "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  (.*)")
    string(APPEND log "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(log STREQUAL "")
  message(FATAL_ERROR "CHANGELOG.md has no release heading")
endif()
string(REGEX REPLACE "\n\n$" "\n" trailer "${trailer}")
file(WRITE ${OUTPUT}/plain/changelog "${log}${trailer}")
gzip_file(${OUTPUT}/plain/changelog ${OUTPUT}/changelog.gz)
file(REMOVE_RECURSE ${OUTPUT}/plain)
gzip_file(${SOURCE}/man/sagmax.1 ${OUTPUT}/sagmax.1.gz)
