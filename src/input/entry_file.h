#pragma once

#include <string>
#include <string_view>

#include "input/entry.h"
#include "input/entry_walk.h"
#include "input/file_names.h"

namespace sagmax {

// The operator's entry file: key lines such as "17:", each followed by the entry's four lines.
struct EntryFile {
  // The file to scan.
  std::string fileName = kEntryFileName;

  // Scans the whole file and returns the four lines after the last line that, trimmed of
  // spaces, equals key and that the entry rule takes as a key line; an Entry of empty texts
  // when no line does. The key is an entry number's, as the picker makes it: no other key
  // matches any line.
  Entry lookUp(std::string_view key) const;
};

// The run's lookup as a walk's visitor: the four lines of the entry taken last for its number.
class EntryLookUp final : public EntryVisitor {
 public:
  explicit EntryLookUp(int number) : number_(number) {}

  void visitLine(const WalkedLine& line) override;
  Entry& entry() { return entry_; }

 private:
  int number_;
  Entry entry_;
};

// The lookup as a walk of every line through the TextLineReader, which holds every reading
// rule, so this scan is what the lookup means; lookUp finds the same Entry sooner for most
// files.
Entry lookUpLineByLine(const std::string& fileName, std::string_view key);

}  // namespace sagmax
