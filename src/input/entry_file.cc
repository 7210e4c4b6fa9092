#include "input/entry_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "input/entry_walk.h"
#include "input/key_line.h"
#include "input/key_match.h"
#include "input/quick_scan.h"
#include "platform/file.h"

namespace sagmax {

void EntryLookUp::visitLine(const WalkedLine& line) {
  for (const EntryPlace& place : line.inEntries) {
    if (place.number == number_) entry_.lines[static_cast<std::size_t>(place.field)] = line.text;
  }
}

Entry lookUpLineByLine(const std::string& fileName, std::string_view key) {
  // No line reads as a key that is not some number's key.
  const std::optional<int> number = keyLineNumber(key);
  EntryWalk walk(number.value_or(0));
  EntryLookUp lookUp(number.value_or(0));
  walk.walk(fileName, lookUp);
  // The scan never stops at a match: the last entry with the key is the one shown.
  if (number && walk.match(*number).cutShort(walk.lines())) walk.failPastEnd();
  if (!number) return {};
  return std::move(lookUp.entry());
}

Entry EntryFile::lookUp(std::string_view key) const {
  if (QuickScan::fits(key)) {
    if (std::optional<Entry> entry = quickLookUp(fileName, key)) return *std::move(entry);
  }
  return lookUpLineByLine(fileName, key);
}

}  // namespace sagmax
