#include "input/entry_file.h"

#include <gtest/gtest.h>

#include <string>

#include "input/entry.h"
#include "support/scratch_dir.h"
#include "platform/failure.h"

namespace sagmax {
namespace {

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
    EXPECT_EQ(got.text1, c.want.text1);
    EXPECT_EQ(got.text2, c.want.text2);
    EXPECT_EQ(got.text3, c.want.text3);
    EXPECT_EQ(got.attribution, c.want.attribution);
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

TEST(EntryFileTest, MissingFileFailsNamingIt) {
  ScratchDir dir;
  const EntryFile file{dir.file("sagmax.dat")};
  try {
    file.lookUp("1:");
    ADD_FAILURE() << "lookUp did not fail";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.whatFailed(), "cannot open " + file.fileName);
  }
}

}  // namespace
}  // namespace sagmax
