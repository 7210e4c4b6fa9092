#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "import/maxim_file.h"
#include "import/maxim_shape.h"
#include "text/number_item.h"
#include "text/text_encoding.h"

namespace sagmax {

// One source of quotes: its name as the operator gave it ("-" for standard input) and bytes.
struct ImportSource {
  std::string name;
  std::string bytes;
  // The quotes are stored in ROT13, as strfile -x leaves a collection.
  bool rotated = false;
  // The name is a folder's, as a shell's * gives among the files, and there are no bytes.
  bool folder = false;
  // The encoding --from names for it; nothing to have it told from its bytes.
  std::optional<TextEncoding> from = std::nullopt;
  // Each line that is not blank is one quote (--lines), rather than each paragraph or each
  // piece between "%" lines.
  bool oneQuoteALine = false;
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
  // Lines the report always shows: sources that are no text or in no encoding it can tell, the
  // encoding of each read in another than UTF-8, each as "source: what".
  std::vector<std::string> notes;
  // What happened to each quote not added, as "source:line: what", with the quote's first
  // words, for --verbose.
  std::vector<std::string> details;
};

// Shapes every quote of the sources in order, in the board's code page, and numbers those to
// add from the entry file's highest key + 1. Each source is read in the encoding --from names
// or its bytes tell (sourceEncodingOf). A quote whose entry is already in the file, or
// earlier in this import, is not added again. A source that is no text brings nothing in.
ImportPlan planImport(const MaximFile& existing, const std::vector<ImportSource>& sources,
                      CodePage page = CodePage::k437);

// Gives source i when its turn comes.
using SourceLoader = std::function<ImportSource(std::size_t)>;

// The same for count sources that load reads one at a time, each let go once its quotes are
// planned, so that memory does not grow with the sources; details are kept only when asked.
ImportPlan planImport(const MaximFile& existing, std::size_t count, const SourceLoader& load,
                      CodePage page, bool keepDetails);

// The highest key any entry can have: a run picks no number past it.
inline constexpr int kHighestKey = kLargestNumber;

}  // namespace sagmax
