#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "input/entry.h"
#include "platform/file_replacement.h"

namespace sagmax {

// What the import needs to know of the entry file as it stands.
struct MaximFile {
  // The highest key among the entries, 0 when there is none.
  int highestKey = 0;
  // Every entry's four lines, joined by CRs (which no line can hold), with its key number.
  std::unordered_map<std::string, int> entries;
};

// One entry to add, with the number it gets.
struct NumberedEntry {
  int number = 0;
  Entry entry;
};

// The four lines of an entry as one text, to compare entries with.
std::string entryText(const Entry& entry);

// Reads the entry file with the run's own reader and key rule: each line that reads as a key
// starts an entry, whose four lines follow it. A missing file reads as one with no entries.
MaximFile readMaximFile(const std::string& name);

// Writes the entry file name anew into replacement, which replaces name: every byte it holds,
// and the added entries (a blank line, the key and four lines each, in CR LF). The new entries
// go where a run's reading ends, before a Ctrl-Z, with a line end first when the last line
// lacks one. The replacement is finished, ready to be committed.
void writeMaximFile(const std::string& name, const std::vector<NumberedEntry>& added,
                    FileReplacement& replacement);

}  // namespace sagmax
