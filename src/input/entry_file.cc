#include "input/entry_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "input/quick_scan.h"
#include "platform/file.h"
#include "text/line_reader.h"
#include "text/trim.h"

namespace sagmax {

Entry lookUpLineByLine(const std::string& fileName, std::string_view key) {
  TextLineReader reader(openReadShared(fileName));
  Entry entry;
  // One line buffer for the whole scan and the entry's own strings for each match, so the loop
  // allocates only while a line is longer than any before it.
  std::string line;
  // The scan never stops at a match: the last entry with the key is the one shown.
  while (!reader.atEnd()) {
    reader.readLine(line);
    if (trim(line) != key) continue;
    // The entry's own lines are taken as they are and never tested as keys.
    reader.readLine(entry.text1);
    reader.readLine(entry.text2);
    reader.readLine(entry.text3);
    reader.readLine(entry.attribution);
  }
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
