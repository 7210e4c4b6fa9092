/*
 * Checks the scan of an entry file in two ways. The agreement tests take the run's own lookup as
 * the truth and compare it with the scan pick by pick, on tricky files written by hand and on
 * shuffled ones. The table tests go through fileReport or scanReport and pin the report's lines,
 * their wording and their order. An entry here is a key line such as "2:" and the four lines after
 * it, three of text and one attribution; most cases turn on a key line that falls inside the four
 * lines of another entry, where its meaning depends on the number picked.
 */
#include "check/entry_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "check/check_report.h"
#include "check/file_check.h"
#include "input/entry.h"
#include "input/entry_file.h"
#include "input/entry_picker.h"
#include "input/key_line.h"
#include "input/pick_range.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "support/scratch_dir.h"
#include "support/system_reason.h"
#include "support/written_file.h"
#include "text/code_page.h"
#include "text/line_reader.h"

namespace sagmax {
namespace {

using namespace std::string_literals;

// Every line of a file as the run's reader delivers it.
std::vector<std::string> readerLines(const std::string& path) {
  // Line n of the file is element n - 1. Going through the run's reader instead of splitting the
  // bytes here keeps its rules, such as dropped NUL bytes and the end at a Ctrl-Z, in the lines
  // compared against.
  TextLineReader reader(openRead(path));
  std::vector<std::string> lines;
  while (!reader.atEnd()) lines.push_back(reader.readLine());
  reader.close();
  return lines;
}

// The run's own lookup of number's key; nothing when the run fails there.
std::optional<Entry> lookUpNumber(const std::string& path, int number) {
  try {
    return EntryFile{path}.lookUp(entryKey(static_cast<float>(number)));
  } catch (const Failure& failure) {
    // A file that ends inside the entry is the one failure expected here; another reason is
    // recorded against the test, and the result is still nothing.
    EXPECT_EQ(failure.reason(), "input past end");
    return std::nullopt;
  }
}

// For every number from a few below the pick range to a few above it, what the scan says a run
// shows must be what EntryFile::lookUp, the run's own lookup, returns for that number's key.
void expectScanAgreesWithLookUp(const std::string& bytes, std::int16_t entryCount) {
  ScratchDir dir;
  const std::string path = dir.write("sagmax.dat", bytes);
  const std::vector<std::string> lines = readerLines(path);
  // What the scan says is thrown away; this helper compares what it answers when asked about a
  // number.
  CheckReport report([](std::string_view) {});
  EntryScan scan("sagmax.dat", entryCount, report);
  scanEntryFile(path, scan);

  const PickRange range = pickRange(entryCount);
  // For a count of 3 the range is 1 to 3 and the loop runs from -2 to 6, so the scan has to be
  // right about numbers that no run picks as well.
  for (int number = range.lowest - 3; number <= range.highest + 3; ++number) {
    SCOPED_TRACE("number " + std::to_string(number));
    const std::optional<Entry> entry = lookUpNumber(path, number);
    // A failed lookup leaves no lines to compare, so all that is asked is whether the scan
    // foresees the failure.
    if (!entry) {
      EXPECT_TRUE(scan.failsAtEnd(number)) << "the lookup fails, the scan does not say so";
      continue;
    }
    EXPECT_FALSE(scan.failsAtEnd(number));
    const std::uint64_t keyLine = scan.shownKeyLine(number);
    // Key lines are counted from 1, which leaves 0 free to mean that no key matched. The lookup
    // then gives an entry that equals a default one, the blank box a caller would see.
    if (keyLine == 0) {
      EXPECT_EQ(entry->lines, Entry{}.lines) << "the lookup found an entry the scan did not";
      continue;
    }
    ASSERT_LE(keyLine + 4, lines.size());
    EXPECT_EQ(entry->lines[0], lines[keyLine]);
    EXPECT_EQ(entry->lines[1], lines[keyLine + 1]);
    EXPECT_EQ(entry->lines[2], lines[keyLine + 2]);
    EXPECT_EQ(entry->lines[3], lines[keyLine + 3]);
  }
}

TEST(EntryScanTest, AgreesWithTheLookUpOnTrickyFiles) {
  const struct {
    const char* name;
    std::string bytes;
    std::int16_t entryCount;
  } cases[] = {
      {"ordinary entries", "1:\r\na\r\nb\r\nc\r\nd\r\n\r\n 2: \r\ne\r\nf\r\ng\r\nh\r\n", 3},
      {"text line read as another key",
       "5:\r\nfive one\r\n 6: \r\nfive three\r\nfive name\r\n"
       "7:\r\nseven one\r\nseven two\r\nseven three\r\nseven name\r\n",
       8},
      // The stolen "2:" exempts the real key line two lines later, so entry 2 shows the wrong
      // lines and the real entry is never seen.
      {"stolen key hides the real one",
       "1:\r\none\r\n2:\r\nthree\r\nname\r\n2:\r\nreal one\r\nreal two\r\nreal three\r\nreal\r\n",
       2},
      {"own key as the attribution stays text", "5:\r\na\r\nb\r\nc\r\n5:\r\nd\r\ne\r\nf\r\ng\r\n",
       5},
      {"own key inside the entry stays text", "5:\r\n5:\r\na\r\nb\r\nc\r\n5:\r\nd\r\ne\r\nf\r\n",
       5},
      {"windows of three keys overlap", "1:\r\n2:\r\n3:\r\na\r\nb\r\nc\r\nd\r\ne\r\n1:\r\n", 3},
      {"duplicates, last wins", "3:\r\na\r\nb\r\nc\r\nd\r\n3:\r\ne\r\nf\r\ng\r\nh\r\n", 3},
      {"cut short by the end of the file", "1:\r\na\r\nb\r\nc\r\nd\r\n2:\r\ne\r\n", 2},
      {"cut short only for the stolen key", "1:\r\na\r\nb\r\nc\r\n2:\r\n", 2},
      {"a Ctrl-Z ends the file inside an entry",
       "1:\r\na\r\n\x1a"
       "b\r\nc\r\nd\r\n",
       1},
      {"NUL bytes dropped from a key line", std::string("1\0:\r\na\r\nb\r\nc\r\nd\r\n", 16), 1},
      {"lone CR and lone LF line ends", "1:\ra\nb\r\nc\rd\n2:\n\re\rf\ng\r", 2},
      {"keys that never match", "017:\r\na\r\nb\r\nc\r\nd\r\n1 :\r\ne\r\nf\r\ng\r\nh\r\n", 17},
      {"negative count picks negative keys",
       "-1:\r\na\r\nb\r\nc\r\nd\r\n0:\r\ne\r\nf\r\ng\r\nh\r\n", -3},
      {"empty file", "", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectScanAgreesWithLookUp(c.bytes, c.entryCount);
  }
}

// Files made of a handful of key-like lines, text and line ends in every order a fixed seed
// gives: overlaps and exemptions that no hand-written case thought of.
TEST(EntryScanTest, AgreesWithTheLookUpOnShuffledFiles) {
  // Six of the nine pieces spell a number from 1 to 3 with a colon, with or without spaces, so
  // keys often fall inside the four lines of an earlier one. "017:" looks like a key and matches
  // none.
  const char* const pieces[] = {"1:", " 2: ", "3:", "2:", "1:", "text", "", "017:", "  3:"};
  // CR LF stands twice to make half of the line ends ordinary. Neighbours can also merge: a lone
  // CR, an empty piece and a lone LF come out as one CR LF, so the reader may find fewer lines
  // than were put in.
  const char* const lineEnds[] = {"\r\n", "\r\n", "\n", "\r"};
  // The standard fixes the numbers mt19937 gives for a seed, but not those of its distributions.
  // Taking remainders instead gives the same files on every platform, so a file number in a
  // failure can be found again.
  std::mt19937 random(14);
  for (int file = 0; file < 300; ++file) {
    std::string bytes;
    // From 0 to 23 lines, so an empty file can come up too.
    const int lines = static_cast<int>(random() % 24);
    for (int i = 0; i < lines; ++i) {
      bytes += pieces[random() % std::size(pieces)];
      bytes += lineEnds[random() % std::size(lineEnds)];
    }
    SCOPED_TRACE("file " + std::to_string(file));
    expectScanAgreesWithLookUp(bytes, 3);
    // A failed ASSERT inside the helper leaves the helper alone, not this test, so the loop has to
    // look for it. Stopping at the first bad file keeps one mistake from being told hundreds of
    // times.
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
}

// For every number a run can pick, the check names an error exactly when the run's own lookup
// fails, shows other lines than the operator wrote under the last key he gave that number, or
// shows a line that reads as a key (callers see the key in the quote, whichever entry it was
// meant to start). No error is about an entry that no run picks.
TEST(EntryScanTest, NamesAnErrorExactlyForThePicksThatGoWrong) {
  std::mt19937 random(28);
  // Besides ordinary counts these hold 0, for which a run picks 1, and negative ones: -1 gives 0
  // alone and -3 gives -2 to 0.
  const std::int16_t counts[] = {3, 4, 1, 0, -1, -3};
  for (int round = 0; round < 400; ++round) {
    const std::int16_t entryCount = counts[random() % std::size(counts)];
    const PickRange range = pickRange(entryCount);
    // The numbers a run picks, and two drafts past them.
    std::vector<int> numbers;
    // For a count of 3 these are 1 to 5, so entries 4 and 5 may be written as drafts, which must
    // not draw an error.
    for (int n = range.lowest; n <= range.highest + 2; ++n) numbers.push_back(n);
    // The bytes come with a record of the entries that were meant, and the lines a run shows are
    // judged against that record.
    const WrittenFile file = writeFile(random, numbers);
    SCOPED_TRACE("round " + std::to_string(round) + ", count " + std::to_string(entryCount) +
                 ", bytes " + quotedText(file.bytes));
    ScratchDir dir;
    const std::string path = dir.write("sagmax.dat", file.bytes);
    std::vector<std::string> said;
    CheckReport report([&](std::string_view line) { said.emplace_back(line); });
    EntryScan scan("sagmax.dat", entryCount, report);
    scanEntryFile(path, scan);
    for (int number = range.lowest; number <= range.highest; ++number) {
      // Both ends of the range are not enough to go by; a number between them is judged only if
      // the range says a run can pick it.
      if (!range.holds(number)) continue;
      const WrittenFile::Written* meant = nullptr;
      for (const auto& entry : file.entries) {
        // A later entry replaces an earlier one of the same number, just as a run shows the last
        // key it matches.
        if (entry.number == number) meant = &entry;
      }
      const std::optional<Entry> shown = lookUpNumber(path, number);
      // The order of the tests matters: meant is looked into only once it is known to be set, and
      // shown only once the lookup has succeeded. An entry with fewer or more than four lines
      // cannot work, even where the lookup finds four lines to show. The last test fails an entry
      // that is shown exactly as written but has a key among its lines, because callers would see
      // that key.
      const bool works =
          meant != nullptr && !meant->hidden && meant->lines.size() == 4 && shown &&
          std::vector<std::string>(shown->lines.begin(), shown->lines.end()) == meant->lines &&
          std::none_of(meant->lines.begin(), meant->lines.end(),
                       [](const std::string& line) { return keyLineNumber(line).has_value(); });
      // Gathered for the failure message, so that a bad pick is printed with everything the check
      // said.
      std::string report_text;
      for (const std::string& line : said) report_text += line + "\n";
      // Equality makes this a test in both directions: an error left out fails it, and so does an
      // error named for a pick that works.
      EXPECT_EQ(scan.namesError(number), !works) << "pick " << number << "\n" << report_text;
    }
    for (const std::string& line : said) {
      // Findings about a stretch, such as "error: entries 4 and 5 are missing", do not contain
      // this text and are passed over; the comparison pick by pick above covers those numbers.
      const std::size_t at = line.find(": error: entry ");
      if (at == std::string::npos) continue;
      // std::size counts the literal's closing NUL, hence the 1 taken off. stoi then starts at the
      // number and stops at the first character after it, so "entry 12: ..." gives 12 and "entry
      // -1 is missing" gives -1.
      const int number = std::stoi(line.substr(at + std::size(": error: entry ") - 1));
      EXPECT_TRUE(range.holds(number)) << "an error about an entry no run picks: " << line;
    }
    if (HasFailure()) return;
  }
}

// The report on an entry file of bytes, checked for the given entry count, or for none, for
// callers of the given code page.
std::vector<std::string> fileReport(const std::string& bytes,
                                    std::optional<std::int16_t> entryCount,
                                    CodePage page = CodePage::k437) {
  ScratchDir dir;
  const std::string path = dir.write("sagmax.dat", bytes);
  std::vector<std::string> said;
  CheckReport report([&](std::string_view line) { said.emplace_back(line); });
  // Set before the scan begins, so that text quoted in its findings is already shown as callers of
  // this page see it.
  report.setCallersCodePage(page);
  EntryScan scan("sagmax.dat", entryCount, report);
  // finish() is not called on the report, so the expected lines hold the scan's findings and
  // summary but no closing line of totals.
  scanEntryFile(path, scan);
  return said;
}

// The report on a file of these lines, each ended with CR LF.
std::vector<std::string> scanReport(const std::vector<std::string>& lines,
                                    std::optional<std::int16_t> entryCount) {
  // Line n of the report is then element n - 1 of lines. Files with odd line ends or a Ctrl-Z go
  // to fileReport as raw bytes.
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return fileReport(bytes, entryCount);
}

TEST(EntryScanTest, ReportsEachMistakeAtItsLine) {
  // The widest text line that callers see whole. With "xy" added it is 57 characters and loses
  // those two; an attribution has room for 23, which "Benjamin Franklin, Esq." fills exactly, so
  // "Benjamin Franklin, Esqui" loses its last letter.
  const std::string fits(55, 'a');
  const struct {
    const char* name;
    std::vector<std::string> lines;
    // Nothing stands for a configuration that could not be read; without a range, no entry is
    // called missing or above the count.
    std::optional<std::int16_t> entryCount;
    std::vector<std::string> want;
  } cases[] = {
      {"clean file",
       {"1:", "a", "b", "c", "d", "", " 2: ", "e", "f", "g", "h"},
       2,
       {"sagmax.dat: 2 entries found, numbered 1 to 2", "sagmax.dat: a run picks from 1 to 2"}},
      {"fields wider than the screens",
       {"1:", fits, fits + "xy", "c", "Benjamin Franklin, Esq.", "2:", "e", "f", "g",
        "Benjamin Franklin, Esqui"},
       2,
       {"sagmax.dat:3: warning: entry 1: text line 2 is 57 characters; callers see the first 55 "
        "and lose \"xy\"",
        "sagmax.dat:10: warning: entry 2: the attribution is 24 characters; callers see the "
        "first 23 and lose \"i\"",
        "sagmax.dat: 2 entries found, numbered 1 to 2", "sagmax.dat: a run picks from 1 to 2"}},
      {"text line that reads as another entry's key",
       {"1:", "one", " 2: ", "three", "name", "2:", "x"},
       2,
       {"sagmax.dat:3: error: entry 1: text line 2 reads as the key \"2:\"; a run that picks 1 "
        "shows it as text, one that picks 2 takes it as a key",
        "sagmax.dat:6: error: entry 2: this key line is text line 3 of the entry that line 3 "
        "starts, so a run that picks 2 never takes it as a key",
        "sagmax.dat: 2 entries found, numbered 1 to 2", "sagmax.dat: a run picks from 1 to 2"}},
      {"text line that reads as the entry's own key",
       {"1:", "1:", "b", "c", "d"},
       1,
       {"sagmax.dat:2: error: entry 1: this key line is text line 1 of the entry that line 1 "
        "starts, so a run that picks 1 never takes it as a key",
        "sagmax.dat: 2 entries found under 1 number, numbered 1",
        "sagmax.dat: a run picks from 1"}},
      {"key of a draft past the count inside an entry",
       {"1:", "one", "5:", "three", "name", "x", "y"},
       1,
       {"sagmax.dat:3: error: entry 1: text line 2 is the key \"5:\" of entry 5, so entry 1 has "
        "only 1 line; a run that picks 1 shows the key as text line 2",
        "sagmax.dat:3: warning: entry 5: above the entry count, 1 on line 6 of the "
        "configuration; never shown",
        "sagmax.dat: 1 entry found, numbered 1", "sagmax.dat: a run picks from 1",
        // A run that picks 5 shows four lines: line 6 must not leave it out.
        "sagmax.cfg:6: note: line 6 should say 5, the highest entry number in sagmax.dat"}},
      // A run that picks 2 takes line 2 as its key and shows alpha to delta.
      {"a key among the lines of the entry before it",
       {"1:", "2:", "alpha", "beta", "gamma", "delta"},
       1,
       {"sagmax.dat:2: error: entry 1: text line 1 is the key \"2:\" of entry 2, so entry 1 has "
        "only 0 lines; a run that picks 1 shows the key as text line 1",
        "sagmax.dat:2: warning: entry 2: above the entry count, 1 on line 6 of the "
        "configuration; never shown",
        "sagmax.dat: 1 entry found, numbered 1", "sagmax.dat: a run picks from 1",
        "sagmax.cfg:6: note: line 6 should say 2, the highest entry number in sagmax.dat"}},
      {"lines that look like keys and are none",
       {"017:", "17 :", "+17:", "40000:", "-0:", "1:", "a", "b", "c", "d"},
       1,
       {"sagmax.dat:1: warning: line \"017:\" reads like a key, but no run matches it; the key "
        "of entry 17 is \"17:\"",
        "sagmax.dat:2: warning: line \"17 :\" reads like a key, but no run matches it; the key "
        "of entry 17 is \"17:\"",
        "sagmax.dat:3: warning: line \"+17:\" reads like a key, but no run matches it; the key "
        "of entry 17 is \"17:\"",
        "sagmax.dat:4: warning: line \"40000:\" reads like a key, but no run matches it; entry "
        "numbers go up to 32767",
        "sagmax.dat:5: warning: line \"-0:\" reads like a key, but no run matches it; the key "
        "of entry 0 is \"0:\"",
        "sagmax.dat: 1 entry found, numbered 1", "sagmax.dat: a run picks from 1"}},
      {"numbers above the count in a row are one finding, at the lowest",
       {"1:", "a", "b",  "c", "d", "3:", "e", "f",  "g", "h", "2:", "i", "j",
        "k",  "l", "4:", "m", "n", "o",  "p", "6:", "q", "r", "s",  "t"},
       1,
       {"sagmax.dat:11: warning: entries 2 to 4 are above the entry count, 1 on line 6 of the "
        "configuration; never shown",
        "sagmax.dat:21: warning: entry 6: above the entry count, 1 on line 6 of the "
        "configuration; never shown",
        "sagmax.dat: 5 entries found, numbered 1 to 6", "sagmax.dat: a run picks from 1",
        "sagmax.cfg:6: note: line 6 should say 6, the highest entry number in sagmax.dat"}},
      {"text lines that look like keys and are none are shown as text",
       {"1:", "017:", "99999:", "c", "d"},
       1,
       {"sagmax.dat:2: warning: entry 1: text line 1 \"017:\" reads like a key, but no run takes "
        "it for one; a run that picks 1 shows it to callers as text",
        "sagmax.dat:3: warning: entry 1: text line 2 \"99999:\" reads like a key, but no run "
        "takes it for one; a run that picks 1 shows it to callers as text",
        "sagmax.dat: 1 entry found, numbered 1", "sagmax.dat: a run picks from 1"}},
      {"entry cut short by the end of the file",
       {"1:", "a", "b", "c", "d", "2:", "e"},
       2,
       {"sagmax.dat:6: error: entry 2: the file ends 1 line after its key, before the entry's "
        "four lines; a run that picks 2 fails (input past end)",
        "sagmax.dat: 2 entries found, numbered 1 to 2", "sagmax.dat: a run picks from 1 to 2"}},
      {"duplicate key and a key above the count",
       {"1:", "a", "b", "c", "d", "1:", "e", "f", "g", "h", "2:", "i", "j", "k", "l"},
       1,
       {"sagmax.dat:6: warning: entry 1: the key \"1:\" is matched 2 times (first at line 1); "
        "a run shows the last, at line 6",
        "sagmax.dat:11: warning: entry 2: above the entry count, 1 on line 6 of the "
        "configuration; never shown",
        "sagmax.dat: 3 entries found under 2 numbers, numbered 1 to 2",
        "sagmax.dat: a run picks from 1",
        "sagmax.cfg:6: note: line 6 should say 2, the highest "
        "entry number in sagmax.dat"}},
      {"missing numbers, alone and in stretches",
       {"1:", "a", "b", "c", "d", "3:", "e", "f", "g", "h", "6:", "i", "j", "k", "l"},
       9,
       {"sagmax.dat: error: entry 2 is missing; a run that picks it shows a blank box",
        "sagmax.dat: error: entries 4 and 5 are missing; a run that picks one of them shows a "
        "blank box",
        "sagmax.dat: error: entries 7 to 9 are missing; a run that picks one of them shows a "
        "blank box",
        "sagmax.dat: 3 entries found, numbered 1 to 6", "sagmax.dat: a run picks from 1 to 9",
        "sagmax.cfg:6: note: line 6 should say 6, the highest entry number in sagmax.dat"}},
      {"negative count",
       {"-1:", "a", "b", "c", "d", "1:", "e", "f", "g", "h", "0:", "i", "j", "k", "l"},
       -2,
       {"sagmax.dat:6: warning: entry 1: outside the range a run picks from, -1 to 0; never shown",
        "sagmax.dat: 3 entries found, numbered -1 to 1", "sagmax.dat: a run picks from -1 to 0",
        "sagmax.cfg:6: note: line 6 should say 1, the highest entry number in sagmax.dat"}},
      {"configuration unreadable: no range to check against",
       {"5:", "a", "b", "c", "d"},
       std::nullopt,
       {"sagmax.dat: 1 entry found, numbered 5",
        "sagmax.dat: the range a run picks from is not known: the configuration cannot be "
        "read"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scanReport(c.lines, c.entryCount), c.want);
  }
}

// What the run shows against what the operator wrote: each row a file whose bytes only a table
// of raw bytes can give (odd line ends, Ctrl-Z, UTF-8), or one an earlier check got wrong.
TEST(EntryScanTest, NamesEveryPickThatShowsOtherLines) {
  const struct {
    const char* name;
    // Some rows break the literal after \x1a, because a hex escape reads on through any hex digits
    // behind it and would swallow the 1 of "1:". The s suffix on the row with a NUL keeps the
    // bytes after that NUL.
    std::string bytes;
    std::int16_t entryCount;
    std::vector<std::string> want;
  } cases[] = {
      {"CR CR LF line ends",
       "1:\r\r\na\r\r\nb\r\r\nc\r\r\nd\r\r\n",
       1,
       {"sagmax.dat:2: error: entry 1: text line 1 is an empty line that the reader finds inside "
        "the line end CR CR LF of line 1; a run that picks 1 shows it, and the entry's lines move "
        "down one",
        "sagmax.dat: 1 entry found, numbered 1", "sagmax.dat: a run picks from 1"}},
      {"LF CR and CR NUL LF line ends",
       "1:\n\ra\r\nb\r\nc\r\nd\r\n2:\r\ne\r\0\nf\r\ng\r\nh\r\n"s,
       2,
       {"sagmax.dat:2: error: entry 1: text line 1 is an empty line that the reader finds inside "
        "the line end LF CR of line 1; a run that picks 1 shows it, and the entry's lines move "
        "down one",
        "sagmax.dat:9: error: entry 2: text line 2 is an empty line that the reader finds inside "
        "the line end CR NUL LF of line 8; a run that picks 2 shows it, and the entry's lines move "
        "down one",
        "sagmax.dat: 2 entries found, numbered 1 to 2", "sagmax.dat: a run picks from 1 to 2"}},
      {"a Ctrl-Z hides a later duplicate meant to win",
       "1:\r\na\r\nb\r\nc\r\nd\r\n\x1a"
       "1:\r\ne\r\nf\r\ng\r\nh\r\n",
       1,
       {"sagmax.dat:6: warning: a Ctrl-Z (byte 1A) ends the file here for every run: 5 lines of "
        "text after it, 1 key line among them, never read",
        "sagmax.dat:6: error: entry 1: this key line comes after the Ctrl-Z at line 6, so no run "
        "reads it; a run that picks 1 shows the entry at line 1",
        "sagmax.dat: 1 entry found before the Ctrl-Z at line 6, numbered 1",
        "sagmax.dat: a run picks from 1"}},
      {"a Ctrl-Z hides an entry; the DOS end mark hides nothing",
       "1:\r\na\r\nb\r\nc\r\nd\r\nnote\x1a\r\n2:\r\ne\r\nf\r\ng\r\nh\r\n\x1a",
       2,
       {"sagmax.dat:6: warning: a Ctrl-Z (byte 1A) ends the file here for every run: 5 lines of "
        "text after it, 1 key line among them, never read",
        "sagmax.dat:7: error: entry 2: this key line comes after the Ctrl-Z at line 6, so no run "
        "reads it; a run that picks 2 shows a blank box",
        "sagmax.dat: 1 entry found before the Ctrl-Z at line 6, numbered 1",
        "sagmax.dat: a run picks from 1 to 2",
        "sagmax.cfg:6: note: line 6 should say 1, the highest entry number in sagmax.dat"}},
      {"attribution that reads like a key",
       "1:\r\na\r\nb\r\nc\r\nd\r\n3:\r\nt1\r\nt2\r\nt3\r\n2::\r\n",
       3,
       {"sagmax.dat:10: error: entry 3: the attribution \"2::\" reads like a key, so the entry has "
        "only three lines; a run that picks 3 shows it as the attribution",
        "sagmax.dat: error: entry 2 is missing; a run that picks it shows a blank box",
        "sagmax.dat: 2 entries found, numbered 1 to 3", "sagmax.dat: a run picks from 1 to 3"}},
      {"own key inside the entry",
       "1:\r\na\r\nb\r\nc\r\nd\r\n2:\r\nt1\r\nt2\r\n2:\r\nt4\r\n",
       2,
       {"sagmax.dat:9: error: entry 2: this key line is text line 3 of the entry that line 6 "
        "starts, so a run that picks 2 never takes it as a key",
        "sagmax.dat: 3 entries found under 2 numbers, numbered 1 to 2",
        "sagmax.dat: a run picks from 1 to 2"}},
      // The real key wins, but a run that picks 1 still shows " 2:" to callers.
      {"key-like text line before the real key, which wins",
       "1:\r\n 2:\r\nb\r\nc\r\nd\r\n\r\n2:\r\ne\r\nf\r\ng\r\nh\r\n",
       2,
       {"sagmax.dat:2: error: entry 1: text line 1 reads as the key \"2:\"; a run that picks 1 "
        "shows it to callers as text line 1",
        "sagmax.dat:7: warning: entry 2: the key \"2:\" is matched 2 times (first at line 2); a "
        "run shows the last, at line 7",
        "sagmax.dat: 2 entries found, numbered 1 to 2", "sagmax.dat: a run picks from 1 to 2"}},
      {"key line inside a draft past the count",
       "3:\r\n 2:\r\nx\r\ny\r\nz\r\n1:\r\na\r\nb\r\nc\r\nd\r\n2:\r\ne\r\nf\r\ng\r\nh\r\n",
       2,
       {"sagmax.dat:1: warning: entry 3: above the entry count, 2 on line 6 of the configuration; "
        "never shown",
        "sagmax.dat:11: warning: entry 2: the key \"2:\" is matched 2 times (first at line 2); a "
        "run shows the last, at line 11",
        "sagmax.dat: 3 entries found, numbered 1 to 3", "sagmax.dat: a run picks from 1 to 2",
        "sagmax.cfg:6: note: line 6 should say 3, the highest entry number in sagmax.dat"}},
      // Entry 2's key line is the attribution of the entry that " 2:" starts for a run that
      // picks 2, so the run that picks 1 meets " 1:" outside every entry it knows of.
      {"a later text line takes the key",
       "1:\r\n 2:\r\nb\r\nc\r\nd\r\n2:\r\ne\r\n 1:\r\nf\r\ng\r\nh\r\ni\r\n",
       2,
       {"sagmax.dat:2: error: entry 2: this line, text line 1 of the entry that line 1 starts, "
        "which no run shows, reads as the key \"2:\"; a run that picks 2 takes it as its key",
        "sagmax.dat:6: error: entry 2: this key line is the attribution of the entry that line 2 "
        "starts, so a run that picks 2 never takes it as a key",
        "sagmax.dat:8: error: entry 1: this line reads as the key \"1:\"; a run that picks 1 "
        "takes it as its key, after the entry at line 1, and shows the four lines after it",
        "sagmax.dat:8: warning: entry 1: the key \"1:\" is matched 2 times (first at line 1); a "
        "run shows the last, at line 8",
        "sagmax.dat: 2 entries found, numbered 1 to 2", "sagmax.dat: a run picks from 1 to 2"}},
      {"a count of -1 picks 0 alone",
       "0:\r\na\r\nb\r\nc\r\nd\r\n",
       -1,
       {"sagmax.dat: 1 entry found, numbered 0", "sagmax.dat: a run picks from 0"}},
      {"UTF-8 text, and a cut inside a character",
       "1:\r\nCaf\xc3\xa9 au lait\r\n" + std::string(54, 'x') + "\xc3\xa9!\r\nc\r\nd\r\n",
       1,
       {"sagmax.dat:2: warning: entry 1: text line 1 is UTF-8 text, which callers see as "
        "\"Caf\u251C\u2310 au lait\"; save the file in code page 437 (" +
            recodingAdviceText(437) + "), or bring the quotes in with sagmax --import",
        "sagmax.dat:3: warning: entry 1: text line 2 is UTF-8 text, which callers see as \"" +
            std::string(54, 'x') + "\u251C\u2310!\"; save the file in code page 437 (" +
            recodingAdviceText(437) + "), or bring the quotes in with sagmax --import",
        // The 55th byte is the first of the two that make the e-acute.
        "sagmax.dat:3: warning: entry 1: text line 2 is 57 characters on a caller's terminal, one "
        "for each byte; callers see the first 55 and lose \"\u2310!\"",
        "sagmax.dat: 1 entry found, numbered 1", "sagmax.dat: a run picks from 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole report is compared, so a finding too many fails a row just as one too few does.
    EXPECT_EQ(fileReport(c.bytes, c.entryCount), c.want);
  }
}

TEST(EntryScanTest, QuotesTheOperatorsTextAsItsCallersSeeIt) {
  // The same two bytes past the 55th column are two accented Latin letters on a board of code
  // page 437 and two Cyrillic capitals on one of 866; the report is read on a UTF-8 terminal.
  const std::string line = std::string(55, 'x') + "\x82\x84";
  // The text line is 55 bytes of filler and two more, 57 in all, so exactly the two accented bytes
  // are cut off and quoted.
  const std::string bytes = "1:\r\n" + line + "\r\nb\r\nc\r\nd\r\n";
  // The file is the same in both rows; the page alone decides what the lost bytes are called.
  const struct {
    CodePage page;
    const char* lost;
  } cases[] = {
      {CodePage::k437, "\u00E9\u00E4"},
      {CodePage::k866, "\u0412\u0414"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.page));
    const std::vector<std::string> said = fileReport(bytes, 1, c.page);
    // front() below needs at least one line.
    ASSERT_FALSE(said.empty());
    // The finding about the cut comes before the summary, and the summary does not depend on the
    // page, so the first line is enough to compare.
    EXPECT_EQ(said.front(),
              std::string("sagmax.dat:2: warning: entry 1: text line 1 is 57 characters; callers "
                          "see the first 55 and lose \"") +
                  c.lost + "\"");
  }
}

TEST(EntryScanTest, LineTheReaderCannotReadEndsTheScan) {
  // The open entry is not reported cut short, and nothing is missing: the scan never saw the
  // rest of the file.
  const std::vector<std::string> want = {
      "sagmax.dat:3: error: this line cannot be read (longer than 32766 bytes, line too long): "
      "every run fails here, and nothing after it is checked",
      "sagmax.dat: 1 entry found before line 3, numbered 1", "sagmax.dat: a run picks from 1 to 5"};
  // The third line has 32767 bytes, one more than the reader takes. Entry 1 has its key and one
  // line by then and still counts as found. With a count of 5, entries 2 to 5 would be called
  // missing had the scan reached the end of the file.
  EXPECT_EQ(scanReport({"1:", "a", std::string(32767, 'x'), "c", "d"}, 5), want);
}

}  // namespace
}  // namespace sagmax
