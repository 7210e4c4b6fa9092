#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_report.h"
#include "input/entry_walk.h"
#include "input/key_match.h"
#include "input/pick_range.h"
#include "platform/failure.h"
#include "text/line_reader.h"

namespace sagmax {

// Checks an entry file and works out for every entry number which entry a run that picks it
// would show. A run's lookup exempts the four lines after a matching key line from the key
// test, so whether a line is a key line depends on the number picked; since a line reads as
// the key of one number at most, it is enough to keep, per number, where its last matching key
// line stands.
//
// The file is read twice: the first pass learns, per number, the entry a run shows and the key
// line the operator wrote last (the one he means), and the second reports, line by line, so
// that every finding comes in file order and an entry that no run shows draws none. Memory stays
// the same however long the file is: a fixed record for each of the 65,536 numbers a key can
// hold, and the at most four entries whose lines are still coming in.
class EntryScan final : public EntryVisitor {
 public:
  // entryCount is line 6 of the configuration, when it could be read; without it the scan
  // cannot tell which numbers a run picks.
  EntryScan(std::string_view fileName, std::optional<std::int16_t> entryCount, CheckReport& report);

  // Takes the file's next line, as the walk hands it on.
  void visitLine(const WalkedLine& line) override;
  // The reader failed on the next line (one too long, say): a run fails there as well, and the
  // rest of the file is not checked.
  void stopAt(const Failure& failure);
  // The system failed to open, read, look at or close the file: an error at its name, and no
  // verdict on its entries, which were not all read.
  void failRead(const Failure& failure);
  // A Ctrl-Z ended the run's reading. The lines after it, which no run reads, follow here, so
  // the check can say what it hides.
  void visitHiddenLine(const WalkedLine& line) override;
  // Ends the first pass, which first walked: the same lines come again, and are reported this
  // time.
  void startReport(EntryWalk& first);
  // The end of the second pass: reports what only the whole file shows, then the summary.
  void finish();

  // After the first pass: the number of the key line whose entry a run that picks number
  // shows, 0 when no line matches.
  std::uint64_t shownKeyLine(int number) const;
  // After the first pass: true when a run that picks number fails because the file ends
  // inside the entry it matched.
  bool failsAtEnd(int number) const;
  // After finish(): true when an error named a run that picks number as one that fails or
  // shows other lines than the operator wrote under its key.
  bool namesError(int number) const;

 private:
  // What the scan knows about one entry number.
  struct KeyState {
    // The key line the operator means: the last that reads as this number's key outside the
    // lines of other entries (after a Ctrl-Z too), or else the last of all.
    std::uint64_t writtenLine = 0;
    // The last line that reads as this number's key outside the lines of the entry before.
    std::uint64_t aloneLine = 0;
    // The key line of the entry of this number whose broken lines an error has named, so one
    // broken entry gives one such error.
    std::uint64_t faultedEntry = 0;
    // The line the last error that named a run that picks this number stands at.
    std::uint64_t namedLine = 0;
    // When the last key line a run that picks this number takes is itself a line of another
    // entry: that entry's number and the line's place in it (0 to 2 the text lines, 3 the
    // attribution).
    int lastInsideNumber = 0;
    std::int8_t lastInsideField = -1;
    // How many of its four lines the entry a run shows has before the file ends, when fewer.
    std::int8_t linesBeforeEnd = -1;
    // Whether writtenLine and aloneLine come after a Ctrl-Z.
    bool writtenHidden = false;
    bool aloneHidden = false;
    // True once the operator wrote an entry of this number, as he reads the file.
    bool standsAlone = false;
    // True once an error has named a run that picks this number.
    bool named = false;
  };
  KeyState& state(int number);
  const KeyState& learned(int number) const;
  // After the first pass: where a run that picks number takes its key lines.
  const KeyMatch& learnedMatch(int number) const;
  // True when a run picks number, or when that cannot be known.
  bool mayBePicked(int number) const;
  // True when the entry is the one a run that picks its number shows, and a run can pick it.
  bool isShown(const EntryPlace& entry) const;
  Place at(std::uint64_t line) const { return {fileName_, line}; }
  // In the first pass: a line that reads as number's key, at line, after a Ctrl-Z when hidden.
  // The key the operator means is the last that stands outside the four lines of the entry he
  // wrote before it, reading the file from the top, or else the last of all (the key of an
  // entry written right after a short one).
  void learnWrittenKey(int number, std::uint64_t line, bool hidden);
  void reportKeyLine(int number, bool matched, const EntryPlace* inOther, const EntryPlace* inOwn);
  // Findings about a line of an entry a run shows; split names the line end that made the line
  // out of nothing, when one did.
  void reportShownLine(const EntryPlace& entry, std::string_view line, std::optional<int> number,
                       const char* split);
  // The warning for number, matched at this line first, which no run picks.
  void reportUnpicked(int number);
  // An error about a run that picks number.
  void errorFor(int number, Place place, std::string_view text);
  void checkWidth(const EntryPlace& entry, std::string_view line, bool utf8);
  void checkLooksLikeKey(std::string_view line);
  void reportCtrlZ();
  void reportMissing(int first, int last);
  void summarise();

  std::string fileName_;
  std::optional<std::int16_t> entryCount_;
  std::optional<PickRange> range_;
  CheckReport& report_;
  // The running state of this pass, and in the second pass what the first learned.
  std::vector<KeyState> keys_;
  std::vector<KeyState> learned_;
  std::vector<KeyMatch> learnedMatches_;
  bool reporting_ = false;
  std::uint64_t lineNumber_ = 0;
  LineEnd previousEnd_ = LineEnd::kCrLf;
  bool stopped_ = false;
  // True once the system failed to give the file whole.
  bool unread_ = false;
  // The lines so far as the operator wrote them, and where the entry he wrote last ends,
  // reading the file from the top.
  std::uint64_t writtenLines_ = 0;
  std::uint64_t writtenEntryEnd_ = 0;
  int writtenEntryNumber_ = 0;
  // True once a line no run can read was reported: every run fails.
  bool allFail_ = false;
  // The line that holds a Ctrl-Z ending the file (0 for none), and what comes after it.
  std::uint64_t ctrlZLine_ = 0;
  std::uint64_t hiddenLine_ = 0;
  std::uint64_t hiddenTextLines_ = 0;
  std::uint64_t hiddenKeyLines_ = 0;
  // What the first pass found after a Ctrl-Z, for the second to report at the Ctrl-Z.
  std::uint64_t ctrlZLearned_ = 0;
  std::uint64_t hiddenTextLearned_ = 0;
  std::uint64_t hiddenKeysLearned_ = 0;
  // The last line called UTF-8, so a line in two entries is named once.
  std::uint64_t utf8Line_ = 0;
  // Whether a line that looks like another board code page's text has been named: once is
  // enough to say which --code-page the file may be for.
  bool otherCodePageNamed_ = false;
  // The entries the operator wrote before any Ctrl-Z, as the first pass found them, and their
  // lowest and highest number.
  std::uint64_t entriesFound_ = 0;
  std::uint64_t numbersFound_ = 0;
  int lowestFound_ = 0;
  int highestFound_ = 0;
};

// The name of an entry's field by its place after the key line: "text line 1" to "text line 3",
// then "the attribution".
std::string fieldName(int field);

}  // namespace sagmax
