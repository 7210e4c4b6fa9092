#include "check/entry_scan.h"

#include <algorithm>

#include "input/config.h"
#include "input/entry_picker.h"
#include "input/key_line.h"
#include "text/fixed_field.h"
#include "text/line_reader.h"
#include "text/trim.h"

namespace sagmax {
namespace {

constexpr int kSmallestNumber = -32768;
constexpr int kLargestNumber = 32767;
constexpr std::size_t kNumbers = kLargestNumber - kSmallestNumber + 1;
// The four lines after a key line: three text lines and the attribution.
constexpr int kEntryLines = 4;
constexpr int kAttribution = 3;

std::string entryName(int number) { return "entry " + std::to_string(number); }

std::string keyText(int number) { return entryKey(static_cast<float>(number)); }

// For a line that is no key line of any number but looks like one ("017:", "17 :", "+17:",
// "40000:"): the number it seems to mean, held at 99999 once past that.
std::optional<long> seemingKeyNumber(std::string_view line) {
  std::string_view text = trim(line);
  if (text.size() < 2 || text.back() != ':') return std::nullopt;
  text = trimRight(text.substr(0, text.size() - 1));
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = std::min(number * 10 + (c - '0'), 99999L);
  }
  return negative ? -number : number;
}

}  // namespace

std::string fieldName(int field) {
  if (field == kAttribution) return "the attribution";
  return "text line " + std::to_string(field + 1);
}

EntryScan::EntryScan(std::string_view fileName, std::optional<std::int16_t> entryCount,
                     CheckReport& report)
    : fileName_(fileName), entryCount_(entryCount), report_(report), keys_(kNumbers) {
  if (entryCount) range_ = pickRange(*entryCount);
}

EntryScan::KeyState& EntryScan::state(int number) {
  return keys_[static_cast<std::size_t>(number - kSmallestNumber)];
}

const EntryScan::KeyState& EntryScan::state(int number) const {
  return keys_[static_cast<std::size_t>(number - kSmallestNumber)];
}

bool EntryScan::mayBePicked(int number) const { return !range_ || range_->holds(number); }

void EntryScan::addLine(std::string_view line) {
  if (stopped_) return;
  ++lineNumber_;
  const std::optional<int> number = keyLineNumber(line);
  // A run that picks number takes this line as its key unless the line is one of the four after
  // the last line it took so; the run for any other number never compares it with its key.
  bool matched = false;
  if (number) {
    const KeyState& key = state(*number);
    matched = key.matches == 0 || lineNumber_ > key.lastLine + kEntryLines;
  }

  // The line's place in each entry still open, by the order they opened.
  const OpenEntry* inOther = nullptr;
  const OpenEntry* inOwn = nullptr;
  for (std::size_t i = 0; i != openCount_; ++i) {
    const OpenEntry& entry = open_[i];
    checkWidth(entry, line);
    if (number && entry.number == *number) {
      inOwn = &entry;
    } else if (inOther == nullptr) {
      inOther = &entry;
    }
  }

  if (matched) {
    if (inOther != nullptr) {
      const std::string text =
          entryName(inOther->number) + ": " + fieldName(inOther->linesRead) + " reads as the key " +
          quotedText(keyText(*number)) + "; a run that picks " + std::to_string(inOther->number) +
          " shows it as text, one that picks " + std::to_string(*number) + " takes it as a key";
      if (mayBePicked(*number)) {
        report_.error(at(lineNumber_), text);
      } else {
        report_.warning(at(lineNumber_), text);
      }
    } else {
      ++entriesFound_;
      if (!state(*number).standsAlone) ++numbersFound_;
      state(*number).standsAlone = true;
      if (entriesFound_ == 1 || *number < lowestFound_) lowestFound_ = *number;
      if (entriesFound_ == 1 || *number > highestFound_) highestFound_ = *number;
    }
    KeyState& key = state(*number);
    if (key.matches == 0) key.firstLine = lineNumber_;
    key.lastLine = lineNumber_;
    key.matches = std::min(key.matches + 1, 0xFFFFFFFFu - 1);
    key.lastInsideNumber = inOther != nullptr ? inOther->number : 0;
    key.lastInsideField = static_cast<std::int8_t>(inOther != nullptr ? inOther->linesRead : -1);
  } else if (number && inOwn != nullptr && mayBePicked(*number)) {
    if (state(*number).lastInsideField >= 0) {
      // The entry this line falls in was started by another entry's text line, so this is
      // most likely the real key line, hidden by it.
      report_.error(at(lineNumber_), entryName(*number) + ": this key line is " +
                                         fieldName(inOwn->linesRead) + " of the entry that line " +
                                         std::to_string(inOwn->keyLine) +
                                         " starts, so a run that picks " + std::to_string(*number) +
                                         " never takes it as a key");
    } else {
      report_.warning(at(lineNumber_), entryName(*number) + ": " + fieldName(inOwn->linesRead) +
                                           " reads as the entry's own key " +
                                           quotedText(keyText(*number)) +
                                           "; a run takes it as text, not as a new entry");
    }
  } else if (!number && openCount_ == 0) {
    checkLooksLikeKey(line);
  }

  // Each open entry has taken one more line; the full ones close.
  std::size_t kept = 0;
  for (std::size_t i = 0; i != openCount_; ++i) {
    OpenEntry entry = open_[i];
    if (++entry.linesRead < kEntryLines) open_[kept++] = entry;
  }
  openCount_ = kept;
  // At most three entries stay open from the three lines before, so there is room.
  if (matched) open_[openCount_++] = {*number, lineNumber_, 0};
}

void EntryScan::checkWidth(const OpenEntry& entry, std::string_view line) {
  if (!mayBePicked(entry.number)) return;
  const std::size_t width =
      entry.linesRead == kAttribution ? kAttributionFieldWidth : kTextFieldWidth;
  if (line.size() <= width) return;
  report_.warning(at(lineNumber_),
                  entryName(entry.number) + ": " + fieldName(entry.linesRead) + " is " +
                      std::to_string(line.size()) + " characters; callers see the first " +
                      std::to_string(width) + " and lose " + quotedText(line.substr(width)));
}

void EntryScan::checkLooksLikeKey(std::string_view line) {
  const std::optional<long> seeming = seemingKeyNumber(line);
  if (!seeming) return;
  std::string text = "line " + quotedText(line) + " reads like a key, but no run matches it; ";
  if (*seeming < kSmallestNumber || *seeming > kLargestNumber) {
    text += "entry numbers go up to " + std::to_string(kLargestNumber);
  } else {
    text += "the key of entry " + std::to_string(*seeming) + " is " +
            quotedText(keyText(static_cast<int>(*seeming)));
  }
  report_.warning(at(lineNumber_), text);
}

void EntryScan::stopAt(const Failure& failure) {
  if (stopped_) return;
  stopped_ = true;
  std::string why = failure.reason();
  if (why == "line too long") {
    why = "longer than " + std::to_string(kMaxLineLength) + " bytes, line too long";
  }
  report_.error(at(lineNumber_ + 1), "this line cannot be read (" + why +
                                         "): every run fails here, and nothing after it is "
                                         "checked");
}

void EntryScan::finish() {
  if (!stopped_) {
    // An entry still open has fewer than four lines: the run that matched it fails reading on.
    for (std::size_t i = 0; i != openCount_; ++i) {
      const OpenEntry& entry = open_[i];
      state(entry.number).cutShort = true;
      const std::string text = entryName(entry.number) + ": the file ends " +
                               counted(entry.linesRead, "line") +
                               " after its key, before the entry's four lines; a run that picks " +
                               std::to_string(entry.number) + " fails (input past end)";
      if (mayBePicked(entry.number)) {
        report_.error(at(entry.keyLine), text);
      } else {
        report_.warning(at(entry.keyLine), text);
      }
    }
    openCount_ = 0;
    // Per number, in order; a stretch of missing numbers is one finding.
    int missingFrom = 0;
    bool missing = false;
    for (int number = kSmallestNumber; number <= kLargestNumber; ++number) {
      const bool absent = range_ && range_->holds(number) && state(number).matches == 0;
      if (absent && !missing) missingFrom = number;
      if (!absent && missing) reportMissing(missingFrom, number - 1);
      missing = absent;
      if (state(number).matches != 0) reportKey(number);
    }
    if (missing) reportMissing(missingFrom, kLargestNumber);
  }
  summarise();
}

void EntryScan::reportMissing(int first, int last) {
  if (first == last) {
    report_.error(at(0), entryName(first) + " is missing; a run that picks it shows a blank box");
  } else {
    report_.error(at(0), "entries " + std::to_string(first) +
                             (last == first + 1 ? " and " : " to ") + std::to_string(last) +
                             " are missing; a run that picks one of them shows a blank box");
  }
}

void EntryScan::reportKey(int number) {
  const KeyState& key = state(number);
  if (!mayBePicked(number)) {
    std::string why = number > range_->highest
                          ? "above the entry count, " + std::to_string(*entryCount_) +
                                " on line 6 of the configuration"
                          : "outside the range a run picks from, " + range_->text();
    report_.warning(at(key.firstLine), entryName(number) + ": " + why + "; never shown");
    return;
  }
  if (key.matches < 2) return;
  std::string text = entryName(number) + ": the key " + quotedText(keyText(number)) +
                     " is matched " + counted(key.matches, "time") + " (first at line " +
                     std::to_string(key.firstLine) + "); a run " +
                     (key.cutShort ? "takes" : "shows") + " the last, at line " +
                     std::to_string(key.lastLine);
  if (key.lastInsideField >= 0) {
    text +=
        ", which is " + fieldName(key.lastInsideField) + " of " + entryName(key.lastInsideNumber);
  }
  if (key.cutShort) text += ", and fails there";
  report_.warning(at(key.lastLine), text);
}

void EntryScan::summarise() {
  std::string found = entriesFound_ == 1 ? "1 entry" : std::to_string(entriesFound_) + " entries";
  found += " found";
  if (stopped_) found += " before line " + std::to_string(lineNumber_ + 1);
  if (numbersFound_ != entriesFound_) found += " under " + counted(numbersFound_, "number");
  if (entriesFound_ > 0) {
    found += ", numbered " + std::to_string(lowestFound_);
    if (highestFound_ != lowestFound_) found += " to " + std::to_string(highestFound_);
  }
  report_.say(at(0), found);
  if (!range_) {
    report_.say(at(0), "the range a run picks from is not known: the configuration cannot be read");
    return;
  }
  report_.say(at(0), "a run picks from " + range_->text());
  if (!stopped_ && entriesFound_ > 0 && highestFound_ >= 1 && highestFound_ != *entryCount_) {
    report_.note({kConfigFileName, 6}, "line 6 should say " + std::to_string(highestFound_) +
                                           ", the highest entry number in " + fileName_);
  }
}

std::uint64_t EntryScan::shownKeyLine(int number) const {
  if (number < kSmallestNumber || number > kLargestNumber) return 0;
  return state(number).lastLine;
}

bool EntryScan::failsAtEnd(int number) const {
  if (number < kSmallestNumber || number > kLargestNumber) return false;
  return state(number).cutShort;
}

}  // namespace sagmax
