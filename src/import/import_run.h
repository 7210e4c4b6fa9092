#pragma once

#include <optional>
#include <string>
#include <vector>

#include "text/code_page.h"
#include "text/text_encoding.h"

namespace sagmax {

// One file to read quotes from, as the command line names it.
struct SourceName {
  // "-" is standard input.
  std::string name;
  // The encoding the --from before it names; nothing to have it told from the bytes.
  std::optional<TextEncoding> from = std::nullopt;
  // The --lines before it: each line that is not blank is one quote.
  bool oneQuoteALine = false;
};

// What the operator asked of sagmax --import.
struct ImportOptions {
  // The files to read quotes from, in order; "-" is standard input.
  std::vector<SourceName> sources;
  // Print the report and write nothing.
  bool dryRun = false;
  // List every quote not added, by file and line.
  bool verbose = false;
  // The code page the board's callers see, which the entries are stored in.
  CodePage codePage = CodePage::k437;
  // Decode every source from ROT13, as those whose strfile index says so are anyway.
  bool rot13 = false;
};

// Adds the quotes of the sources to sagmax.dat in the current directory, as numbered entries
// in the board's code page, and makes line 6 of sagmax.cfg the new highest number; prints the
// report on standard output. It holds the run lock throughout, and either file is replaced whole
// or not at all: a failure, and the break key, leave both as they were.
void importMaxims(const ImportOptions& options);

}  // namespace sagmax
