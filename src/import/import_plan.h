#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "import/maxim_file.h"
#include "import/maxim_shape.h"
#include "text/number_item.h"

namespace sagmax {

// One source of quotes: its name as the operator gave it ("-" for standard input) and bytes.
struct ImportSource {
  std::string name;
  std::string bytes;
  // The quotes are stored in ROT13, as strfile -x leaves a collection.
  bool rotated = false;
  // The name is a folder's, as a shell's * gives among the files, and there are no bytes.
  bool folder = false;
};

// The number of skip reasons, for counting by reason.
inline constexpr std::size_t kSkipReasons = static_cast<std::size_t>(SkipReason::kNoNumberLeft) + 1;

// What an import adds and passes over, worked out before anything is written.
struct ImportPlan {
  std::size_t read = 0;
  std::vector<NumberedEntry> added;
  std::array<std::size_t, kSkipReasons> skipped{};
  std::size_t alreadyPresent = 0;
  // The entry count line 6 of the configuration should hold afterwards: the highest number a
  // run matches.
  int highestKey = 0;
  // The quotes skipped for characters the code page lacks (counted under kLacksForm too), by
  // how the report names them: "Cyrillic: needs --code-page 866".
  std::map<std::string, std::size_t> lacking;
  // Lines the report always shows: sources that are no text, bytes read as Latin-1, each as
  // "source: what".
  std::vector<std::string> notes;
  // What happened to each quote not added, as "source:line: what", with the quote's first
  // words, for --verbose.
  std::vector<std::string> details;
};

// Shapes every quote of the sources in order, in the board's code page, and numbers those to
// add from the entry file's highest key + 1. A quote whose entry is already in the file, or
// earlier in this import, is not added again. A source that is no text brings nothing in.
ImportPlan planImport(const MaximFile& existing, const std::vector<ImportSource>& sources,
                      CodePage page = CodePage::k437);

// The highest key any entry can have: a run picks no number past it.
inline constexpr int kHighestKey = kLargestNumber;

}  // namespace sagmax
