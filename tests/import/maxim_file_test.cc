#include "import/maxim_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "check/check_report.h"
#include "check/entry_scan.h"
#include "check/file_check.h"
#include "import/import_plan.h"
#include "input/entry_file.h"
#include "input/entry_picker.h"
#include "platform/failure.h"
#include "platform/whole_file.h"
#include "support/scratch_dir.h"
#include "support/written_file.h"

namespace sagmax {
namespace {

using namespace std::string_literals;

const std::vector<NumberedEntry> kAdded{{82, {"one", "two", "", "Sage"}}, {83, {"x", "", "", ""}}};
const std::string kAddedBytes = "\r\n82:\r\none\r\ntwo\r\n\r\nSage\r\n\r\n83:\r\nx\r\n\r\n\r\n\r\n";

TEST(MaximFile, ReadsKeysAndEntriesAsARunDoes) {
  ScratchDir dir;
  const std::string name =
      dir.write("sagmax.dat",
                "heading\r\n 1: "
                "\r\na\r\nb\r\nc\r\nd\r\n\r\n7:\r\ne\nf\rg\r\nh\r\n017:\r\n3:\r\ncut short\r\n");
  const MaximFile file = readMaximFile(name);
  EXPECT_EQ(file.highestKey, 7);
  const std::unordered_map<std::string, int> want{{"a\rb\rc\rd", 1}, {"e\rf\rg\rh", 7}};
  EXPECT_EQ(file.entries, want);
  EXPECT_EQ(file.lines, 15u);
  EXPECT_FALSE(file.lastLineOpen);
  // The short entry 3, at line 14, reaches to line 18.
  EXPECT_EQ(file.lastEntryLine, 18u);
}

// A key line among the four lines of another number's entry is still a key line for its own
// number: only the run that took the entry passes over its lines.
TEST(MaximFile, AKeyInsideAnotherEntryIsTheKeyOfItsOwnNumber) {
  ScratchDir dir;
  const MaximFile file =
      readMaximFile(dir.write("sagmax.dat", "1:\r\n2:\r\nalpha\r\nbeta\r\ngamma\r\ndelta\r\n"));
  EXPECT_EQ(file.highestKey, 2);
  const std::unordered_map<std::string, int> want{{"2:\ralpha\rbeta\rgamma", 1},
                                                  {"alpha\rbeta\rgamma\rdelta", 2}};
  EXPECT_EQ(file.entries, want);
}

TEST(MaximFile, KnowsWhereTheTextARunReadsEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    std::uint64_t textEnd;
    std::uint64_t lines;
    bool open;
  };
  const std::vector<Case> cases{
      {"a last line end", "a\r\nb\r\n", 6, 2, false},
      {"none after the last line", "a\r\nb", 4, 2, true},
      {"a Ctrl-Z inside a line", "a\r\nb\x1A\r\nc\r\n", 4, 2, true},
      {"a Ctrl-Z after a line end",
       "a\r\n\x1A"
       "b\r\n",
       3, 1, false},
      {"NULs after the last line end are one more line", "a\n\0\0"s, 4, 2, true},
      {"a lone CR last", "a\rb\r", 4, 2, false},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    const MaximFile file = readMaximFile(dir.write("sagmax.dat", c.bytes));
    EXPECT_EQ(file.textEnd, c.textEnd) << c.name;
    EXPECT_EQ(file.lines, c.lines) << c.name;
    EXPECT_EQ(file.lastLineOpen, c.open) << c.name;
  }
}

TEST(MaximFile, AMissingFileHasNoEntries) {
  ScratchDir dir;
  const MaximFile file = readMaximFile(dir.file("sagmax.dat"));
  EXPECT_EQ(file.highestKey, 0);
  EXPECT_TRUE(file.entries.empty());
}

TEST(MaximFile, AddsEntriesWhereARunWillReadThem) {
  struct Case {
    const char* name;
    std::string old;
    std::string want;
  };
  const std::string entry = "81:\r\na\r\nb\r\nc\r\nd\r\n";
  const std::vector<Case> cases{
      {"after a last line end", entry, entry + kAddedBytes},
      {"a line end first when the last line has none", entry + "tail",
       entry + "tail\r\n" + kAddedBytes},
      {"after LF line ends", "81:\na\nb\nc\nd\n", "81:\na\nb\nc\nd\n" + kAddedBytes},
      {"before a Ctrl-Z, keeping what follows it",
       entry + "\x1A"
               "old notes",
       entry + kAddedBytes +
           "\x1A"
           "old notes"},
      {"an empty file gets no blank line first", "", kAddedBytes.substr(2)},
      {"a NUL after the last line end is a line of its own", entry + '\0',
       entry + '\0' + "\r\n" + kAddedBytes},
      // Entry 81 takes the next four lines as its own: the new key lines come after them.
      {"past the lines of an entry cut short", "81:\r\na\r\n",
       "81:\r\na\r\n\r\n\r\n" + kAddedBytes},
      {"past an entry cut short by a Ctrl-Z",
       "81:\x1A"
       "notes",
       "81:\r\n\r\n\r\n\r\n" + kAddedBytes +
           "\x1A"
           "notes"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    const std::string name = dir.write("sagmax.dat", c.old);
    FileReplacement replacement(name);
    writeMaximFile(name, readMaximFile(name), kAdded, replacement);
    EXPECT_EQ(readWholeFile(name), c.old) << c.name << ": written before the commit";
    replacement.commit();
    EXPECT_EQ(readWholeFile(name), c.want) << c.name;
  }
}

TEST(MaximFile, AMissingFileIsMadeWithTheEntriesAlone) {
  ScratchDir dir;
  const std::string name = dir.file("sagmax.dat");
  FileReplacement replacement(name);
  writeMaximFile(name, readMaximFile(name), kAdded, replacement);
  replacement.commit();
  EXPECT_EQ(readWholeFile(name), kAddedBytes.substr(2));
}

// The entry file as it was read is what gets copied: one that went away or got shorter between
// the reading and the writing fails the import, which must never write from nothing what it
// counted from a file.
TEST(MaximFile, AFileThatChangedSinceItWasReadIsNotWrittenFrom) {
  const std::string old = "1:\r\na\r\nb\r\nc\r\nd\r\n";
  const struct {
    const char* name;
    std::optional<std::string> bytes;
  } cases[] = {{"removed", std::nullopt}, {"emptied", ""}, {"cut short", old.substr(0, 9)}};
  for (const auto& c : cases) {
    ScratchDir dir;
    const std::string name = dir.write("sagmax.dat", old);
    const MaximFile existing = readMaximFile(name);
    if (c.bytes) {
      dir.write("sagmax.dat", *c.bytes);
    } else {
      std::filesystem::remove(name);
    }
    FileReplacement replacement(name);
    try {
      writeMaximFile(name, existing, kAdded, replacement);
      ADD_FAILURE() << c.name << ": written";
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()),
                "'" + name + "' changed while the import read it; nothing was written")
          << c.name;
    }
  }
}

// What a run that picks number shows from the file at path, as one text; nothing when it fails.
std::optional<std::string> shownBy(const std::string& path, int number) {
  try {
    return entryText(EntryFile{path}.lookUp(entryKey(static_cast<float>(number))));
  } catch (const Failure&) {
    return std::nullopt;
  }
}

// Entry files as an operator writes them, slips and all (odd line ends, Ctrl-Z, short entries,
// key-like lines, a number used twice), each given three quotes: every pick that showed an entry
// before shows the same lines after, every added quote is shown by a run that picks its number,
// and the check, with line 6 as the import leaves it, names no error for any of them.
TEST(MaximFile, AnImportChangesNoWorkingPickOnGeneratedFiles) {
  std::mt19937 random(34);
  std::vector<int> numbers;
  for (int n = -2; n <= 6; ++n) numbers.push_back(n);
  const std::vector<ImportSource> quotes{{"q", "First fresh one.\n%\nSecond.\n%\nThird.\n"}};
  for (int round = 0; round < 300; ++round) {
    const WrittenFile written = writeFile(random, numbers);
    SCOPED_TRACE("round " + std::to_string(round) + ", bytes " + quotedText(written.bytes));
    ScratchDir dir;
    const std::string path = dir.write("sagmax.dat", written.bytes);
    std::map<int, std::string> before;
    for (int number = -40; number <= 40; ++number) {
      // A blank box is no entry; the generator writes no entry of four empty lines.
      const std::optional<std::string> shown = shownBy(path, number);
      if (shown && *shown != entryText({})) before[number] = *shown;
    }
    const MaximFile existing = readMaximFile(path);
    const ImportPlan plan = planImport(existing, quotes);
    ASSERT_EQ(plan.added.size(), 3u);
    FileReplacement replacement(path);
    writeMaximFile(path, existing, plan.added, replacement);
    replacement.commit();

    for (const auto& [number, shown] : before) {
      EXPECT_EQ(shownBy(path, number), shown) << "pick " << number;
    }
    CheckReport report([](std::string_view) {});
    EntryScan scan("sagmax.dat", static_cast<std::int16_t>(plan.highestKey), report);
    scanEntryFile(path, scan);
    for (const NumberedEntry& added : plan.added) {
      EXPECT_LE(added.number, plan.highestKey);
      EXPECT_EQ(shownBy(path, added.number), entryText(added.entry)) << "added " << added.number;
      EXPECT_FALSE(scan.namesError(added.number)) << "added " << added.number;
    }
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace sagmax
