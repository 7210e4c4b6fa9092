#pragma once

#include <string>
#include <string_view>

#include "input/entry.h"

namespace sagmax {

// The entry file every run scans from the current directory.
inline constexpr char kEntryFileName[] = "sagmax.dat";

// The operator's entry file: key lines such as "17:", each followed by the entry's four lines.
struct EntryFile {
  // The file to scan.
  std::string fileName = kEntryFileName;

  // Scans the whole file and returns the four lines after the last line that, trimmed of
  // spaces, equals key; an Entry of empty texts when no line does.
  Entry lookUp(std::string_view key) const;
};

// The lookup one line at a time through the TextLineReader, which holds every reading rule, so
// this scan is what the lookup means; lookUp finds the same Entry sooner for most files.
Entry lookUpLineByLine(const std::string& fileName, std::string_view key);

}  // namespace sagmax
