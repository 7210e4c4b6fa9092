#include "check/entry_scan.h"

#include <algorithm>
#include <utility>

#include "check/utf8_text.h"
#include "check/written_lines.h"
#include "input/config.h"
#include "input/entry_picker.h"
#include "text/fixed_field.h"
#include "text/number_item.h"
#include "text/trim.h"

namespace sagmax {
namespace {

constexpr std::size_t kNumbers = kLargestNumber - kSmallestNumber + 1;
constexpr int kAttribution = 3;

std::string entryName(int number) { return "entry " + std::to_string(number); }

std::string keyText(int number) { return entryKey(static_cast<float>(number)); }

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

const EntryScan::KeyState& EntryScan::learned(int number) const {
  const std::vector<KeyState>& keys = reporting_ ? learned_ : keys_;
  return keys[static_cast<std::size_t>(number - kSmallestNumber)];
}

bool EntryScan::mayBePicked(int number) const { return !range_ || range_->holds(number); }

const KeyMatch& EntryScan::learnedMatch(int number) const {
  return learnedMatches_[static_cast<std::size_t>(number - kSmallestNumber)];
}

bool EntryScan::isShown(const EntryPlace& entry) const {
  return mayBePicked(entry.number) && learnedMatch(entry.number).last() == entry.keyLine;
}

void EntryScan::visitLine(const WalkedLine& walked) {
  if (stopped_) return;
  lineNumber_ = walked.number;
  const std::string_view line = walked.text;
  if (lineNumber_ == 1 && reporting_ && startsWithUtf8Mark(line)) {
    report_.warning(at(1), std::string(kUtf8MarkFinding) +
                               ", whose three bytes a run reads as the start of the first line; "
                               "save the file again with the encoding UTF-8 or ANSI");
  }
  const char* split = line.empty() ? splitLineEnd(previousEnd_, walked.end) : nullptr;
  previousEnd_ = walked.end;
  const std::optional<int> number = walked.key;
  const bool matched = walked.taken;

  // The line's place in the entry of its own number, and in the first of the others.
  const EntryPlace* inOther = nullptr;
  const EntryPlace* inOwn = nullptr;
  for (const EntryPlace& entry : walked.inEntries) {
    if (number && entry.number == *number) {
      inOwn = &entry;
    } else if (inOther == nullptr) {
      inOther = &entry;
    }
  }

  // The lines as the operator wrote them: an empty line the reader finds inside a line end is
  // none of his.
  if (split == nullptr) ++writtenLines_;
  if (number && !reporting_) learnWrittenKey(*number, lineNumber_, false);

  if (reporting_) {
    if (number) reportKeyLine(*number, matched, inOther, inOwn);
    for (const EntryPlace& entry : walked.inEntries) {
      if (isShown(entry)) reportShownLine(entry, line, number, split);
    }
    if (!number && walked.inEntries.empty()) checkLooksLikeKey(line);
  }

  if (matched) {
    KeyState& key = state(*number);
    key.lastInsideNumber = inOther != nullptr ? inOther->number : 0;
    key.lastInsideField = static_cast<std::int8_t>(inOther != nullptr ? inOther->field : -1);
  }
}

void EntryScan::learnWrittenKey(int number, std::uint64_t line, bool hidden) {
  KeyState& key = state(number);
  // A second key of the same number within an entry starts the entry again.
  if (writtenLines_ > writtenEntryEnd_ || number == writtenEntryNumber_) {
    key.aloneLine = line;
    key.aloneHidden = hidden;
    writtenEntryEnd_ = writtenLines_ + kEntryLines;
    writtenEntryNumber_ = number;
    if (!hidden) {
      ++entriesFound_;
      if (!key.standsAlone) ++numbersFound_;
      key.standsAlone = true;
      if (entriesFound_ == 1 || number < lowestFound_) lowestFound_ = number;
      if (entriesFound_ == 1 || number > highestFound_) highestFound_ = number;
    }
  }
  key.writtenLine = key.aloneLine != 0 ? key.aloneLine : line;
  key.writtenHidden = key.aloneLine != 0 ? key.aloneHidden : hidden;
}

void EntryScan::reportKeyLine(int number, bool matched, const EntryPlace* inOther,
                              const EntryPlace* inOwn) {
  const KeyState& key = learned(number);
  const KeyMatch& match = learnedMatch(number);
  const Place here = at(lineNumber_);
  if (!matched) {
    // Inside the entry a run that picks number has just matched, so that run reads this line
    // as text. It matters when this is the key line the operator wrote last, the one he means.
    if (inOwn != nullptr && key.writtenLine == lineNumber_ && !key.writtenHidden &&
        mayBePicked(number)) {
      errorFor(number, here,
               entryName(number) + ": this key line is " + fieldName(inOwn->field) +
                   " of the entry that line " + std::to_string(inOwn->keyLine) +
                   " starts, so a run that picks " + std::to_string(number) +
                   " never takes it as a key");
    }
  }
  // The key the operator wrote last for number stands among the lines of an entry a run shows:
  // that entry is short by the lines from here on.
  if (inOther != nullptr && key.writtenLine == lineNumber_ && !key.writtenHidden &&
      isShown(*inOther)) {
    const std::string as = entryName(inOther->number) + ": " + fieldName(inOther->field);
    errorFor(inOther->number, here,
             as + " is the key " + quotedText(keyText(number)) + " of " + entryName(number) +
                 ", so " + entryName(inOther->number) + " has only " +
                 counted(inOther->field, "line") + "; a run that picks " +
                 std::to_string(inOther->number) + " shows the key as " +
                 fieldName(inOther->field));
  }
  if (!matched) return;
  if (inOther == nullptr && match.last() == lineNumber_ && key.writtenLine < lineNumber_ &&
      !key.writtenHidden && mayBePicked(number)) {
    // A line the operator wrote as text (of an entry the run for number passes over as lines
    // to test) comes after the key he meant, and the last match wins.
    errorFor(number, here,
             entryName(number) + ": this line reads as the key " + quotedText(keyText(number)) +
                 "; a run that picks " + std::to_string(number) +
                 " takes it as its key, after the entry at line " +
                 std::to_string(key.writtenLine) + ", and shows the four lines after it");
  }
  if (inOther != nullptr && match.last() == lineNumber_ && key.writtenLine != lineNumber_ &&
      mayBePicked(number)) {
    // The run for number stops here, and the key line the operator meant lies in the four
    // lines it then takes as the entry.
    const std::string as = fieldName(inOther->field);
    if (isShown(*inOther)) {
      errorFor(number, here,
               entryName(inOther->number) + ": " + as + " reads as the key " +
                   quotedText(keyText(number)) + "; a run that picks " +
                   std::to_string(inOther->number) + " shows it as text, one that picks " +
                   std::to_string(number) + " takes it as a key");
      // The error speaks for both picks.
      KeyState& other = state(inOther->number);
      other.named = true;
      other.namedLine = lineNumber_;
    } else {
      // No run shows the entry the line belongs to, so only the pick that takes it goes wrong.
      errorFor(number, here,
               entryName(number) + ": this line, " + as + " of the entry that line " +
                   std::to_string(inOther->keyLine) +
                   " starts, which no run shows, reads as the key " + quotedText(keyText(number)) +
                   "; a run that picks " + std::to_string(number) + " takes it as its key");
    }
  }
  if (!mayBePicked(number) && match.first() == lineNumber_) reportUnpicked(number);
  if (match.last() != lineNumber_) return;
  if (key.linesBeforeEnd >= 0) {
    const std::string ends =
        ctrlZLearned_ == 0
            ? "the file ends "
            : "the Ctrl-Z at line " + std::to_string(ctrlZLearned_) + " ends the file ";
    const std::string text = entryName(number) + ": " + ends +
                             counted(static_cast<std::uint64_t>(key.linesBeforeEnd), "line") +
                             " after its key, before the entry's four lines; a run that picks " +
                             std::to_string(number) + " fails (input past end)";
    if (mayBePicked(number)) {
      errorFor(number, here, text);
    } else {
      report_.warning(here, text);
    }
  }
  if (mayBePicked(number) && match.matches() >= 2) {
    const bool cutShort = key.linesBeforeEnd >= 0;
    std::string text = entryName(number) + ": the key " + quotedText(keyText(number)) +
                       " is matched " + counted(match.matches(), "time") + " (first at line " +
                       std::to_string(match.first()) + "); a run " +
                       (cutShort ? "takes" : "shows") + " the last, at line " +
                       std::to_string(match.last());
    if (key.lastInsideField >= 0) {
      text +=
          ", which is " + fieldName(key.lastInsideField) + " of " + entryName(key.lastInsideNumber);
    }
    if (cutShort) text += ", and fails there";
    report_.warning(here, text);
  }
}

void EntryScan::reportUnpicked(int number) {
  const Place here = at(lineNumber_);
  const auto found = [&](int other) {
    return other <= kLargestNumber && learnedMatch(other).last() != 0;
  };
  if (number <= range_->highest || *entryCount_ <= 0) {
    report_.warning(here, entryName(number) + ": outside the range a run picks from, " +
                              range_->text() + "; never shown");
    return;
  }
  // Numbers above the count that follow each other, as an import cut short before line 6 was
  // changed leaves them, are one finding, at the key line of the lowest.
  if (number - 1 > range_->highest && found(number - 1)) return;
  int last = number;
  while (found(last + 1)) ++last;
  const std::string count =
      "the entry count, " + std::to_string(*entryCount_) + " on line 6 of the configuration";
  if (last == number) {
    report_.warning(here, entryName(number) + ": above " + count + "; never shown");
  } else {
    report_.warning(here, "entries " + std::to_string(number) + " to " + std::to_string(last) +
                              " are above " + count + "; never shown");
  }
}

void EntryScan::reportShownLine(const EntryPlace& entry, std::string_view line,
                                std::optional<int> number, const char* split) {
  const std::string about = entryName(entry.number) + ": " + fieldName(entry.field);
  // One broken entry gives one error about its broken lines.
  std::uint64_t& faulted = state(entry.number).faultedEntry;
  const Place here = at(lineNumber_);
  if (split != nullptr && faulted != entry.keyLine) {
    faulted = entry.keyLine;
    errorFor(entry.number, here,
             about + " is an empty line that the reader finds inside the line end " + split +
                 " of line " + std::to_string(lineNumber_ - 1) + "; a run that picks " +
                 std::to_string(entry.number) + " shows it, and the entry's lines move down one");
  }
  if (number && state(entry.number).namedLine != lineNumber_) {
    // A key line shown as text, whatever the run for its own number makes of it: callers see
    // a key in the quote.
    errorFor(entry.number, here,
             about + " reads as the key " + quotedText(keyText(*number)) + "; a run that picks " +
                 std::to_string(entry.number) + " shows it to callers as " +
                 fieldName(entry.field));
  }
  if (entry.field == kAttribution && !number && seemingKeyNumber(line) &&
      faulted != entry.keyLine) {
    faulted = entry.keyLine;
    errorFor(entry.number, here,
             about + " " + shownToCallers(line, report_.callersCodePage()) +
                 " reads like a key, so the entry has " + "only three lines; a run that picks " +
                 std::to_string(entry.number) + " shows it as the attribution");
  } else if (entry.field != kAttribution && !number && seemingKeyNumber(line)) {
    // Meant as a key or not, callers see it as a line of the quote.
    report_.warning(here, about + " " + shownToCallers(line, report_.callersCodePage()) +
                              " reads like a key, but no run takes it for one; a run that picks " +
                              std::to_string(entry.number) + " shows it to callers as text");
  }
  const bool utf8 = readsAsUtf8(line, report_.callersCodePage());
  if (utf8 && utf8Line_ != lineNumber_) {
    utf8Line_ = lineNumber_;
    report_.warning(here, about + " is UTF-8 text, which callers see as " +
                              shownToCallers(line, report_.callersCodePage()) + "; " +
                              saveInCodePageAdvice(report_.callersCodePage()) +
                              ", or bring the quotes in with sagmax --import");
  }
  if (!utf8 && !otherCodePageNamed_) {
    if (const std::optional<CodePage> other = otherCodePageOf(line, report_.callersCodePage())) {
      otherCodePageNamed_ = true;
      const std::string number = std::to_string(static_cast<int>(*other));
      report_.warning(here, about + " looks like code page " + number +
                                " text, which callers on code page " +
                                std::to_string(static_cast<int>(report_.callersCodePage())) +
                                " see as " + shownToCallers(line, report_.callersCodePage()) +
                                "; if theirs is " + number + ", check with --code-page " + number);
    }
  }
  checkWidth(entry, line, utf8);
}

void EntryScan::checkWidth(const EntryPlace& entry, std::string_view line, bool utf8) {
  const std::size_t width = entry.field == kAttribution ? kAttributionFieldWidth : kTextFieldWidth;
  if (line.size() <= width) return;
  const std::string about = entryName(entry.number) + ": " + fieldName(entry.field);
  // A caller's terminal shows each byte as one character, so a UTF-8 line is as wide as its
  // bytes, and the cut can fall inside a character.
  const std::string_view lost = line.substr(width);
  report_.warning(at(lineNumber_), about + " is " + std::to_string(line.size()) + " characters" +
                                       (utf8 ? " on a caller's terminal, one for each byte" : "") +
                                       "; callers see the first " + std::to_string(width) +
                                       " and lose " +
                                       shownToCallers(lost, report_.callersCodePage()));
}

void EntryScan::checkLooksLikeKey(std::string_view line) {
  const std::optional<long> seeming = seemingKeyNumber(line);
  if (!seeming) return;
  std::string text = "line " + shownToCallers(line, report_.callersCodePage()) +
                     " reads like a key, but no run matches it; ";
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
  if (!reporting_) return;
  // A cause the program found by its own check says it all in its one text.
  std::string why = failure.reason().empty() ? failure.whatFailed() : failure.reason();
  if (failure.cause() == FailureCause::kLineTooLong) {
    why = "longer than " + std::to_string(kMaxLineLength) + " bytes, line too long";
  }
  allFail_ = true;
  // A cause that says it all (a file saved as UTF-16) is given as it is.
  if (why.empty() && failure.cause() == FailureCause::kOther) {
    report_.error(at(lineNumber_ + 1),
                  std::string(failure.what()) + "; every run fails, and nothing in it is checked");
    return;
  }
  report_.error(at(lineNumber_ + 1), "this line cannot be read (" + why +
                                         "): every run fails here, and nothing after it is "
                                         "checked");
}

void EntryScan::failRead(const Failure& failure) {
  if (unread_) return;
  unread_ = stopped_ = allFail_ = true;
  report_.error({fileName_}, std::string(failure.what()) + "; every run fails");
}

void EntryScan::visitHiddenLine(const WalkedLine& walked) {
  const std::string_view line = walked.text;
  if (ctrlZLine_ == 0) {
    // The first line after the Ctrl-Z is the rest of the line that holds it.
    ctrlZLine_ = previousEnd_ == LineEnd::kCtrlZ ? lineNumber_ : lineNumber_ + 1;
    hiddenLine_ = ctrlZLine_;
    if (previousEnd_ != LineEnd::kCtrlZ) ++writtenLines_;
    if (reporting_) reportCtrlZ();
  } else if (previousEnd_ != LineEnd::kCtrlZ) {
    ++hiddenLine_;
    ++writtenLines_;
  }
  previousEnd_ = walked.end;
  if (!trim(line).empty()) ++hiddenTextLines_;
  const std::optional<int> number = walked.key;
  if (!number) return;
  if (!reporting_) {
    // The operator reads on past the Ctrl-Z as if it were not there.
    learnWrittenKey(*number, hiddenLine_, true);
    ++hiddenKeyLines_;
    return;
  }
  const KeyState& meant = learned(*number);
  if (!meant.writtenHidden || meant.writtenLine != hiddenLine_ || !mayBePicked(*number)) return;
  errorFor(*number, at(hiddenLine_),
           entryName(*number) + ": this key line comes after the Ctrl-Z at line " +
               std::to_string(ctrlZLine_) + ", so no run reads it; a run that picks " +
               std::to_string(*number) + " shows " +
               (learnedMatch(*number).last() != 0
                    ? "the entry at line " + std::to_string(learnedMatch(*number).last())
                    : std::string("a blank box")));
}

void EntryScan::reportCtrlZ() {
  // A Ctrl-Z with nothing but blank lines after it is the end-of-file mark old DOS editors
  // write, and loses nothing.
  if (hiddenTextLearned_ == 0) return;
  std::string text = "a Ctrl-Z (byte 1A) ends the file here for every run: " +
                     counted(hiddenTextLearned_, "line") + " of text after it";
  if (hiddenKeysLearned_ != 0)
    text += ", " + counted(hiddenKeysLearned_, "key line") + " among them,";
  text += " never read";
  report_.warning(at(ctrlZLine_), text);
}

void EntryScan::startReport(EntryWalk& first) {
  learnedMatches_ = first.takeMatches();
  if (!stopped_) {
    // A run that took its last key line too near the end fails reading on.
    for (int number = kSmallestNumber; number <= kLargestNumber; ++number) {
      const KeyMatch& match = learnedMatch(number);
      if (match.cutShort(first.lines())) {
        state(number).linesBeforeEnd = static_cast<std::int8_t>(match.linesAfter(first.lines()));
      }
    }
  }
  learned_ = std::move(keys_);
  keys_ = std::vector<KeyState>(kNumbers);
  reporting_ = true;
  lineNumber_ = 0;
  previousEnd_ = LineEnd::kCrLf;
  stopped_ = false;
  ctrlZLearned_ = ctrlZLine_;
  hiddenTextLearned_ = hiddenTextLines_;
  hiddenKeysLearned_ = hiddenKeyLines_;
  ctrlZLine_ = hiddenLine_ = hiddenTextLines_ = hiddenKeyLines_ = 0;
  writtenLines_ = writtenEntryEnd_ = 0;
  writtenEntryNumber_ = 0;
}

void EntryScan::finish() {
  // Of a file not read whole, nothing is known but the failure.
  if (unread_) return;
  if (!stopped_) {
    // Per number, in order; a stretch of missing numbers is one finding. A number whose key
    // line stands after a Ctrl-Z was named there.
    int missingFrom = 0;
    bool missing = false;
    for (int number = kSmallestNumber; number <= kLargestNumber; ++number) {
      const KeyState& key = learned(number);
      const bool absent =
          range_ && range_->holds(number) && learnedMatch(number).last() == 0 && !key.writtenHidden;
      if (absent && !missing) missingFrom = number;
      if (!absent && missing) reportMissing(missingFrom, number - 1);
      missing = absent;
    }
    if (missing) reportMissing(missingFrom, kLargestNumber);
  }
  summarise();
}

void EntryScan::errorFor(int number, Place place, std::string_view text) {
  KeyState& key = state(number);
  key.named = true;
  key.namedLine = place.line;
  report_.error(place, text);
}

bool EntryScan::namesError(int number) const {
  if (number < kSmallestNumber || number > kLargestNumber) return false;
  return allFail_ || keys_[static_cast<std::size_t>(number - kSmallestNumber)].named;
}

void EntryScan::reportMissing(int first, int last) {
  for (int number = first; number <= last; ++number) state(number).named = true;
  if (first == last) {
    report_.error(at(0), entryName(first) + " is missing; a run that picks it shows a blank box");
  } else {
    report_.error(at(0), "entries " + std::to_string(first) +
                             (last == first + 1 ? " and " : " to ") + std::to_string(last) +
                             " are missing; a run that picks one of them shows a blank box");
  }
}

void EntryScan::summarise() {
  std::string found = entriesFound_ == 1 ? "1 entry" : std::to_string(entriesFound_) + " entries";
  found += " found";
  if (stopped_) found += " before line " + std::to_string(lineNumber_ + 1);
  if (hiddenTextLearned_ != 0) found += " before the Ctrl-Z at line " + std::to_string(ctrlZLine_);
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
  // The highest number a run takes a key line for, as the import counts it: every entry written
  // before a Ctrl-Z is one of those, and so is an entry that only a run finds, inside the lines
  // of another, so following the advice never leaves a working entry out of reach.
  int highest = 0;
  for (int number = 1; number <= kLargestNumber; ++number) {
    if (learnedMatch(number).last() != 0) highest = number;
  }
  if (!stopped_ && highest >= 1 && highest != *entryCount_) {
    report_.note({kConfigFileName, 6}, "line 6 should say " + std::to_string(highest) +
                                           ", the highest entry number in " + fileName_);
  }
}

std::uint64_t EntryScan::shownKeyLine(int number) const {
  if (number < kSmallestNumber || number > kLargestNumber) return 0;
  return learnedMatch(number).last();
}

bool EntryScan::failsAtEnd(int number) const {
  if (number < kSmallestNumber || number > kLargestNumber) return false;
  return learned(number).linesBeforeEnd >= 0;
}

}  // namespace sagmax
