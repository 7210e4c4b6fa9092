#pragma once

#include <array>
#include <cstddef>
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
  // Lines the report always shows: bytes read as Latin-1, characters with no code-page-437
  // form, each as "source: what".
  std::vector<std::string> notes;
  // What happened to each quote not added, as "source:line: what", for --verbose.
  std::vector<std::string> details;
};

// Shapes every quote of the sources in order and numbers those to add from the entry file's
// highest key + 1. A quote whose entry is already in the file, or earlier in this import, is
// not added again.
ImportPlan planImport(const MaximFile& existing, const std::vector<ImportSource>& sources);

// The highest key any entry can have: a run picks no number past it.
inline constexpr int kHighestKey = kLargestNumber;

}  // namespace sagmax
