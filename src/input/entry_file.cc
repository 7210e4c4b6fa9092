#include "input/entry_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "input/key_line.h"
#include "input/key_match.h"
#include "input/quick_scan.h"
#include "platform/file.h"
#include "text/line_reader.h"

namespace sagmax {

Entry lookUpLineByLine(const std::string& fileName, std::string_view key) {
  TextLineReader reader(openReadShared(fileName));
  Entry entry;
  std::string* const fields[kEntryLines] = {&entry.text1, &entry.text2, &entry.text3,
                                            &entry.attribution};
  // One line buffer for the whole scan and the entry's own strings for each match, so the loop
  // allocates only while a line is longer than any before it.
  std::string line;
  KeyMatch match;
  std::uint64_t lines = 0;
  // The scan never stops at a match: the last entry with the key is the one shown.
  while (!reader.atEnd()) {
    ++lines;
    if (match.exempts(lines)) {
      reader.readLine(*fields[match.fieldOf(lines)]);
      continue;
    }
    reader.readLine(line);
    if (readsAsKey(line, key)) match.offer(lines);
  }
  if (match.cutShort(lines)) reader.failPastEnd();
  reader.close();
  return entry;
}

Entry EntryFile::lookUp(std::string_view key) const {
  if (QuickScan::fits(key)) {
    if (std::optional<Entry> entry = quickLookUp(fileName, key)) return *std::move(entry);
  }
  return lookUpLineByLine(fileName, key);
}

}  // namespace sagmax
