#pragma once

#include <cstdint>

#include "input/entry.h"

namespace sagmax {

// The entry rule, for one key, as the lines of the entry file go by: a line that reads as the
// key starts an entry, unless it is one of the four lines after the key line taken last, which
// are never tested as keys; the last key line taken is the entry a run shows; and a run fails
// when the file ends before that key line's four lines. The entry walk (entry_walk.h) holds one
// for each number it follows, and the run's lookup (the quick scan too), --check and the
// numbering of --import all decide through that walk.
class KeyMatch {
 public:
  // True when line (counted from 1 in the order the reader delivers them) is one of the four
  // after the key line taken last, and so is never tested as the key.
  bool exempts(std::uint64_t line) const { return last_ != 0 && line - last_ <= kEntryLines; }
  // Offers line, which reads as the key: it is taken as the key line unless exempt. True when
  // taken.
  bool offer(std::uint64_t line) {
    if (exempts(line)) return false;
    if (matches_ == 0) first_ = line;
    last_ = line;
    if (matches_ != UINT32_MAX) ++matches_;
    return true;
  }
  // The place of line among the four lines of the entry taken last, 0 to 3; line must be
  // exempt.
  int fieldOf(std::uint64_t line) const { return static_cast<int>(line - last_ - 1); }
  // True when a reading that ended after lines lines leaves the entry taken last without all its
  // four lines: a run that looks for this key fails.
  bool cutShort(std::uint64_t lines) const { return last_ != 0 && lines - last_ < kEntryLines; }
  // How many of its four lines the entry taken last has after lines lines, at most four.
  int linesAfter(std::uint64_t lines) const {
    return cutShort(lines) ? static_cast<int>(lines - last_) : kEntryLines;
  }

  // The first and the last key line taken, 0 for none, and how many were taken.
  std::uint64_t first() const { return first_; }
  std::uint64_t last() const { return last_; }
  std::uint32_t matches() const { return matches_; }

 private:
  std::uint64_t first_ = 0;
  std::uint64_t last_ = 0;
  std::uint32_t matches_ = 0;
};

}  // namespace sagmax
