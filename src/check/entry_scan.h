#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_report.h"
#include "check/pick_range.h"
#include "platform/failure.h"

namespace sagmax {

// Checks an entry file in one pass, line by line, and works out for every entry number which
// entry a run that picks it would show. A run's lookup exempts the four lines after a matching
// key line from the key test, so whether a line is a key line depends on the number picked;
// since a line reads as the key of one number at most, it is enough to keep, per number, where
// its last matching key line stands. Memory stays the same however long the file is: a fixed
// record for each of the 65,536 numbers a key can hold, and the at most four entries whose lines
// are still coming in.
class EntryScan {
 public:
  // entryCount is line 6 of the configuration, when it could be read; without it the scan
  // cannot tell which numbers a run picks.
  EntryScan(std::string_view fileName, std::optional<std::int16_t> entryCount, CheckReport& report);

  // Takes the file's next line, as the run's reader delivers it.
  void addLine(std::string_view line);
  // The reader failed on the next line (one too long, say): a run fails there as well, and the
  // rest of the file is not checked.
  void stopAt(const Failure& failure);
  // The end of the file: reports what only the whole file shows, then the summary.
  void finish();

  // After finish(): the number of the key line whose entry a run that picks number shows,
  // 0 when no line matches.
  std::uint64_t shownKeyLine(int number) const;
  // After finish(): true when a run that picks number fails because the file ends inside the
  // entry it matched.
  bool failsAtEnd(int number) const;

 private:
  // What the scan knows about one entry number.
  struct KeyState {
    // The first and the last line that a run picking this number takes as its key line.
    std::uint64_t firstLine = 0;
    std::uint64_t lastLine = 0;
    std::uint32_t matches = 0;
    // When the last such line is itself a line of another entry: that entry's number and the
    // line's place in it (0 to 2 the text lines, 3 the attribution).
    int lastInsideNumber = 0;
    std::int8_t lastInsideField = -1;
    bool cutShort = false;
    // True once a key line of this number stands outside every other entry.
    bool standsAlone = false;
  };
  // An entry whose four lines are still being read.
  struct OpenEntry {
    int number = 0;
    std::uint64_t keyLine = 0;
    int linesRead = 0;
  };

  KeyState& state(int number);
  const KeyState& state(int number) const;
  // True when a run picks number, or when that cannot be known.
  bool mayBePicked(int number) const;
  Place at(std::uint64_t line) const { return {fileName_, line}; }
  void checkWidth(const OpenEntry& entry, std::string_view line);
  void checkLooksLikeKey(std::string_view line);
  void reportMissing(int first, int last);
  void reportKey(int number);
  void summarise();

  std::string fileName_;
  std::optional<std::int16_t> entryCount_;
  std::optional<PickRange> range_;
  CheckReport& report_;
  std::vector<KeyState> keys_;
  std::array<OpenEntry, 4> open_{};
  std::size_t openCount_ = 0;
  std::uint64_t lineNumber_ = 0;
  bool stopped_ = false;
  // Key lines that stand outside every other entry, and their lowest and highest number.
  std::uint64_t entriesFound_ = 0;
  std::uint64_t numbersFound_ = 0;
  int lowestFound_ = 0;
  int highestFound_ = 0;
};

// The name of an entry's field by its place after the key line: "text line 1" to "text line 3",
// then "the attribution".
std::string fieldName(int field);

}  // namespace sagmax
