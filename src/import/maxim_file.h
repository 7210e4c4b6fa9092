#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "input/entry.h"
#include "platform/file_replacement.h"

namespace sagmax {

// What the import needs to know of the entry file as it stands, read by the run's own rule.
struct MaximFile {
  // The highest number a run matches a key line of, 0 when there is none: every number above it
  // is free, since no run for it takes any line as its key.
  int highestKey = 0;
  // The highest number of a key line after a Ctrl-Z, which no run reads, 0 for none: a draft of
  // the operator's, whose number a new entry should not take.
  int highestHiddenKey = 0;
  // Every entry a run shows, its four lines joined by CRs (which no line can hold), with the
  // number whose run shows it.
  std::unordered_map<std::string, int> entries;
  // Where the text a run reads ends, as a byte offset: at a Ctrl-Z, or at the end of the file.
  std::uint64_t textEnd = 0;
  // The lines a run reads, and whether the last of them lacks a line end.
  std::uint64_t lines = 0;
  bool lastLineOpen = false;
  // The last line that is one of the four after a key line some run takes, 0 for none: a new
  // key line there would be read as text by that run.
  std::uint64_t lastEntryLine = 0;
};

// One entry to add, with the number it gets.
struct NumberedEntry {
  int number = 0;
  Entry entry;
};

// The four lines of an entry as one text, to compare entries with.
std::string entryText(const Entry& entry);

// Reads the entry file with the run's own reader and entry rule. A missing file reads as one
// with no entries.
MaximFile readMaximFile(const std::string& name);

// Writes the entry file name anew into replacement, which replaces name: every byte it holds,
// and the added entries (a blank line, the key and four lines each, in CR LF). The new entries
// go where a run's reading ends (existing, as readMaximFile found it), before a Ctrl-Z, with a
// line end first when the last line lacks one, and after enough blank lines that no new key
// line is one of the four lines of an entry already there. The replacement is finished, ready
// to be committed.
void writeMaximFile(const std::string& name, const MaximFile& existing,
                    const std::vector<NumberedEntry>& added, FileReplacement& replacement);

}  // namespace sagmax
