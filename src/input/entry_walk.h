#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input/key_match.h"
#include "text/line_reader.h"

namespace sagmax {

// A line's place in an entry a run takes: the entry's number, its key line, and the line's place
// among the four after it (0 to 2 the text lines, 3 the attribution).
struct EntryPlace {
  int number = 0;
  std::uint64_t keyLine = 0;
  int field = 0;
};

// A line of the entry file as the walk hands it on.
struct WalkedLine {
  // Counted from 1 in the order the reader delivers them; after a Ctrl-Z, counted on.
  std::uint64_t number = 0;
  std::string_view text;
  LineEnd end = LineEnd::kCrLf;
  // The entry number whose key the line reads as.
  std::optional<int> key;
  // True when the run that picks key takes the line as its key line.
  bool taken = false;
  // The entries whose lines this one is, for the runs that take them, in the order they began.
  std::span<const EntryPlace> inEntries;
};

// What one walk of the entry file is for: the run's lookup, the check and the import's numbering
// each see the same lines with the same decisions.
class EntryVisitor {
 public:
  // A line a run reads.
  virtual void visitLine(const WalkedLine& line) = 0;
  // A line after a Ctrl-Z, which no run reads: never taken, in no entry. Only for a walk that
  // asks for them.
  virtual void visitHiddenLine(const WalkedLine& /*line*/) {}

 protected:
  ~EntryVisitor() = default;
};

// The entry rule walked through the file, through the run's own reader and key match: for each
// entry number (or for one alone), where a run takes its key lines; for each line, the entries
// it belongs to. A walk reads the file once; a reader failure before the end (a line too long)
// is thrown, as every run fails there.
class EntryWalk {
 public:
  // A walk that follows every entry number, or only the given one.
  explicit EntryWalk(std::optional<int> only = std::nullopt);

  // Hands every line of the named file that a run reads to visitor, and with hidden the lines
  // after each Ctrl-Z too (a line there too long to read ends them quietly: no run meets it).
  void walk(const std::string& fileName, EntryVisitor& visitor, bool hidden = false);

  // For a reading of its own (the quick scan's, which leaves out every line that cannot hold the
  // key it follows): true when the run for the followed number would take text as its key line
  // if it came next.
  bool wouldTake(std::string_view text) const;
  // The same reading's next line, and how it ended: decided and handed to visitor as walk()
  // does. A reading that leaves lines out must hand on every line after a key line taken, up to
  // the fourth.
  void step(std::string_view text, LineEnd end, EntryVisitor& visitor);

  // Where a run that picks number takes its key lines, as far as the walk has gone; number must
  // be the one followed, or the walk must follow every one.
  const KeyMatch& match(int number) const;
  // The whole table of every number's match, kSmallestNumber first, handed over: the walk is
  // done with it.
  std::vector<KeyMatch> takeMatches() { return std::move(matches_); }
  // After the walk: the lines a run reads, how the last one ended, and the byte offset where a
  // run's reading ends (at a Ctrl-Z, or the end of the file).
  std::uint64_t lines() const { return lines_; }
  LineEnd lastLineEnd() const { return lastLineEnd_; }
  std::uint64_t textEnd() const { return textEnd_; }
  // The failure of a run that takes a key line too near the end ("input past end").
  // The file must have been walked.
  [[noreturn]] void failPastEnd() const { reader_->failPastEnd(); }

 private:
  std::size_t slot(int number) const;
  // The match of number, or none when the walk does not follow it.
  KeyMatch* matchOf(int number);

  std::optional<TextLineReader> reader_;
  std::optional<int> only_;
  std::vector<KeyMatch> matches_;
  // The entries whose four lines are still coming: at most four, one begun on each of the last
  // four lines.
  std::array<EntryPlace, kEntryLines> open_{};
  std::size_t openCount_ = 0;
  std::uint64_t lines_ = 0;
  LineEnd lastLineEnd_ = LineEnd::kEndOfFile;
  std::uint64_t textEnd_ = 0;
};

}  // namespace sagmax
