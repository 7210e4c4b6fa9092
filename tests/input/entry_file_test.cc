#include "input/entry_file.h"

#include <gtest/gtest.h>

#include <string>

#include "input/entry.h"
#include "platform/failure.h"
#include "support/scratch_dir.h"
#include "text/line_reader.h"

namespace sagmax {
namespace {

using namespace std::string_literals;

struct LookUpCase {
  const char* name;
  std::string bytes;
  const char* key;
  Entry want;
};

// Two entries and a text line of the first that reads like the key of another entry.
const std::string kInnerKey =
    "5:\r\nfive one\r\n 6: \r\nfive three\r\nfive name\r\n"
    "7:\r\nseven one\r\nseven two\r\nseven three\r\nseven name\r\n";

const std::string kLong(5000, 'x');

TEST(EntryFileTest, FindsTheLastEntryWithTheKey) {
  const LookUpCase cases[] = {
      {"plain key",
       "17:\r\none\r\ntwo\r\nthree\r\nname\r\n",
       "17:",
       {"one", "two", "three", "name"}},
      {"spaces around the key line",
       "   17:  \r\none\r\ntwo\r\nthree\r\nname\r\n",
       "17:",
       {"one", "two", "three", "name"}},
      {"entry lines kept unstripped",
       "17:\r\n  one  \r\n two\r\n\r\n Name \r\n",
       "17:",
       {"  one  ", " two", "", " Name "}},
      {"space before the colon", "17 :\r\none\r\ntwo\r\nthree\r\nname\r\n", "17:", {}},
      {"leading zero", "017:\r\none\r\ntwo\r\nthree\r\nname\r\n", "17:", {}},
      {"tab is not trimmed", "\t17:\r\none\r\ntwo\r\nthree\r\nname\r\n", "17:", {}},
      // A line that starts with the key but goes on is another line.
      {"letter after the key", "17:x\r\none\r\ntwo\r\nthree\r\nname\r\n", "17:", {}},
      {"colon after the key", "17::\r\none\r\ntwo\r\nthree\r\nname\r\n", "17:", {}},
      {"tab after the key", "17:\t\r\none\r\ntwo\r\nthree\r\nname\r\n", "17:", {}},
      {"another number only", "1:\r\none\r\ntwo\r\nthree\r\nname\r\n", "17:", {}},
      {"notes and blank lines passed over",
       "Maxims for the board\r\n\r\n  \r\n3:\r\na\r\nb\r\nc\r\nd\r\n\r\n-- end --\r\n",
       "3:",
       {"a", "b", "c", "d"}},
      // The earlier match has the longer lines, so the later one must replace them whole.
      {"duplicate keys, last wins",
       "5:\r\n" + kLong + "\r\n" + kLong + "\r\n" + kLong + "\r\n" + kLong +
           "\r\n6:\r\nx\r\nx\r\nx\r\nx\r\n5:\r\nlate one\r\nlate two\r\n\r\nlate name\r\n",
       "5:",
       {"late one", "late two", "", "late name"}},
      {"key line inside the matched entry stays text",
       "5:\r\n5:\r\na\r\nb\r\nc\r\n",
       "5:",
       {"5:", "a", "b", "c"}},
      {"other key inside the matched entry stays text",
       kInnerKey,
       "5:",
       {"five one", " 6: ", "five three", "five name"}},
      {"text line of an unmatched entry taken as the key",
       kInnerKey,
       "6:",
       {"five three", "five name", "7:", "seven one"}},
      {"entry after the inner key still found",
       kInnerKey,
       "7:",
       {"seven one", "seven two", "seven three", "seven name"}},
      {"short entry after the match is not read as one",
       "1:\r\na\r\nb\r\nc\r\nd\r\n2:\r\nx\r\n",
       "1:",
       {"a", "b", "c", "d"}},
      {"last line without its end", "1:\r\na\r\nb\r\nc\r\nd", "1:", {"a", "b", "c", "d"}},
      {"LF line ends", "1:\na\nb\nc\nd\n", "1:", {"a", "b", "c", "d"}},
      {"negative key", "-3:\r\na\r\nb\r\nc\r\nd\r\n", "-3:", {"a", "b", "c", "d"}},
      {"empty file", "", "1:", {}},
  };
  for (const LookUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const Entry got = EntryFile{dir.write("sagmax.dat", c.bytes)}.lookUp(c.key);
    EXPECT_EQ(got.lines[0], c.want.lines[0]);
    EXPECT_EQ(got.lines[1], c.want.lines[1]);
    EXPECT_EQ(got.lines[2], c.want.lines[2]);
    EXPECT_EQ(got.lines[3], c.want.lines[3]);
  }
}

TEST(EntryFileTest, MatchingKeyWithFewerThanFourLinesFails) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"three lines after the key", "1:\r\na\r\nb\r\nc\r\nd\r\n3:\r\na\r\nb\r\nc\r\n"},
      {"key on the last line", "1:\r\na\r\nb\r\nc\r\nd\r\n3:\r\n"},
      {"Ctrl-Z inside the entry",
       "3:\r\na\r\nb\r\n\x1a"
       "c\r\nd\r\n"},
      // The key's block of 64 bytes ends before the Ctrl-Z, so the scan meets it only while it
      // reads the entry's lines.
      {"Ctrl-Z where the entry's last line would start, a block after the key",
       "3:\r\n" + std::string(70, 'a') + "\r\nb\r\nc\r\n\x1a" + "d\r\n"},
      {"Ctrl-Z where the entry's first line would start, after padding",
       "3:" + std::string(70, ' ') + "\r\n\x1a" + "a\r\nb\r\nc\r\nd\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const EntryFile file{dir.write("sagmax.dat", c.bytes)};
    try {
      file.lookUp("3:");
      ADD_FAILURE() << "lookUp did not fail";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.reason(), "input past end");
    }
  }
}

// Filler lines of other entries' text, exactly size bytes long with their line ends.
std::string fillerOf(std::size_t size, const std::string& lineEnd) {
  const std::string line = "The quick brown fox jumps over the lazy dog" + lineEnd;
  std::string filler;
  while (size - filler.size() >= 2 * line.size()) filler += line;
  // The last line takes up what is left.
  return filler + std::string(size - filler.size() - lineEnd.size(), '.') + lineEnd;
}

// The file is read in pieces of a few hundred kilobytes, so an entry can stand across the end
// of one piece; every split of the key line, its entry and its line ends must read the same.
TEST(EntryFileTest, EntryAcrossAReadBoundaryIsFoundWhole) {
  constexpr std::size_t kPiece = 256 * 1024;
  for (const std::string lineEnd : {"\r\n", "\n"}) {
    const std::string entry = "  1:  " + lineEnd + "one" + lineEnd + "two" + lineEnd + "three" +
                              lineEnd + "name" + lineEnd;
    for (std::size_t start = kPiece - entry.size() - 2; start <= kPiece + 2; ++start) {
      SCOPED_TRACE("entry at " + std::to_string(start) + (lineEnd == "\n" ? ", LF" : ", CR LF"));
      ScratchDir dir;
      const std::string bytes = fillerOf(start, lineEnd) + entry + fillerOf(kPiece, lineEnd);
      const Entry got = EntryFile{dir.write("sagmax.dat", bytes)}.lookUp("1:");
      EXPECT_EQ(got.lines[0], "one");
      EXPECT_EQ(got.lines[1], "two");
      EXPECT_EQ(got.lines[2], "three");
      EXPECT_EQ(got.lines[3], "name");
    }
  }
}

// The scan looks for the key's end a block of 64 bytes at a time; when that end stands first
// in the file's last, shorter block, the byte before it lies at the end of the block before.
TEST(EntryFileTest, KeyEndFirstInTheLastBlockIsFound) {
  for (const std::size_t blocks : {1, 2, 5}) {
    SCOPED_TRACE(std::to_string(blocks) + " blocks before");
    // The key's "5" ends one block and its ":" starts the next.
    const std::string filler = fillerOf(64 * blocks - 1, "\r\n");
    ScratchDir dir;
    const std::string bytes = filler + "5:\r\none\r\ntwo\r\nthree\r\nname\r\n";
    ASSERT_EQ(bytes[64 * blocks], ':');
    const Entry got = EntryFile{dir.write("sagmax.dat", bytes)}.lookUp("5:");
    EXPECT_EQ(got.lines[0], "one");
    EXPECT_EQ(got.lines[1], "two");
    EXPECT_EQ(got.lines[2], "three");
    EXPECT_EQ(got.lines[3], "name");
  }
}

// A NUL or an over-long line far into a large file, after entries already found, still reads
// by the line rules: the NUL is dropped from its key line, and the long line fails.
TEST(EntryFileTest, LateNulOrLongLineInALargeFileFollowsTheLineRules) {
  const std::string early = "1:\r\nearly one\r\nearly two\r\nearly three\r\nearly name\r\n";
  const std::string filler = fillerOf(600 * 1024, "\r\n");
  ScratchDir dir;
  const std::string withNul =
      early + filler + "1\0:\r\nlate\0 one\r\nlate two\r\n\r\nlate name\r\n"s;
  const Entry got = EntryFile{dir.write("sagmax.dat", withNul)}.lookUp("1:");
  EXPECT_EQ(got.lines[0], "late one");
  EXPECT_EQ(got.lines[1], "late two");
  EXPECT_EQ(got.lines[2], "");
  EXPECT_EQ(got.lines[3], "late name");

  const std::string withLongLine = early + filler + std::string(kMaxLineLength + 1, 'x') + "\r\n";
  const EntryFile file{dir.write("sagmax.dat", withLongLine)};
  try {
    file.lookUp("1:");
    ADD_FAILURE() << "lookUp did not fail";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.reason(), "line too long");
  }
}

TEST(EntryFileTest, MissingFileFailsNamingIt) {
  ScratchDir dir;
  const EntryFile file{dir.file("sagmax.dat")};
  try {
    file.lookUp("1:");
    ADD_FAILURE() << "lookUp did not fail";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.whatFailed(), "cannot open " + sagmax::quoted(file.fileName));
  }
}

}  // namespace
}  // namespace sagmax
