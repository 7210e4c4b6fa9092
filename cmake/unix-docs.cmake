# Makes the documentation a Unix installation ships, as Debian's policy wants it, from the
# checkout in SOURCE into OUTPUT (run by the build: cmake -DSOURCE=... -DOUTPUT=... -P this):
#   README.md.gz, docs/*.md.gz  the README and the documents it links to, gzipped, with each
#                               link to a Markdown file pointing at the .md.gz it became
#   changelog.gz                debian/changelog, gzipped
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

gzip_file(${SOURCE}/debian/changelog ${OUTPUT}/changelog.gz)
gzip_file(${SOURCE}/man/sagmax.1 ${OUTPUT}/sagmax.1.gz)
