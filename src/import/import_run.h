#pragma once

#include <string>
#include <vector>

#include "session/exit_status.h"

namespace sagmax {

// What the operator asked of sagmax --import.
struct ImportOptions {
  // The files to read quotes from, in order; "-" is standard input.
  std::vector<std::string> sources;
  // Print the report and write nothing.
  bool dryRun = false;
  // List every quote not added, by file and line.
  bool verbose = false;
};

// Adds the quotes of the sources to sagmax.dat in the current directory, as numbered entries
// in code page 437, and makes line 6 of sagmax.cfg the new highest number; prints the report on
// standard output and a cause on standard error. It holds the run lock throughout, and either
// file is replaced whole or not at all. The status is ExitSuccess, ExitFailure with nothing
// written, or ExitInterrupted after the break key, with nothing written either.
ExitStatus importMaxims(const ImportOptions& options);

}  // namespace sagmax
