/*
 * Checks that withEntryCount replaces the number on the sixth line of a config text and keeps the
 * other bytes, whichever line ends the text uses. A text with no sixth line must throw Failure
 * with a fixed message.
 */
#include "import/entry_count_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"

namespace sagmax {
namespace {

const std::string kFiveLines = "BBS\r\nres\r\nm.asc\r\na.ans\r\n r.rip\r\n";

TEST(EntryCountLine, ChangesOnlyTheNumberOnLineSix) {
  struct Case {
    const char* name;
    std::string config;
    std::string want;
  };
  const std::vector<Case> cases{
      {"CR LF", kFiveLines + "81\r\n", kFiveLines + "805\r\n"},
      {"no line end after the number", kFiveLines + "81", kFiveLines + "805"},
      {"LF line ends", "a\nb\nc\nd\n e\n81\n", "a\nb\nc\nd\n e\n805\n"},
      {"lone CR line ends", "a\rb\rc\rd\r e\r81\r", "a\rb\rc\rd\r e\r805\r"},
      {"mixed ends, kept each", "a\r\nb\nc\rd\r\n e\n81\r", "a\r\nb\nc\rd\r\n e\n805\r"},
      {"spaces before and words after", kFiveLines + "  81 entries, roughly\r\nmore\r\n",
       kFiveLines + "  805 entries, roughly\r\nmore\r\n"},
      {"a number in another form", kFiveLines + "&H51,x\r\n", kFiveLines + "805,x\r\n"},
      {"an empty line six", kFiveLines + "\r\nseven\r\n", kFiveLines + "805\r\nseven\r\n"},
      {"CR CR LF makes line 6 the empty one after line 5's end", "a\r\r\nb\r\r\nc\r\r\n",
       "a\r\r\nb\r\r\nc\r805\r\n"},
      {"a NUL before the number stays", kFiveLines + '\0' + "81\r\n",
       kFiveLines + '\0' + "805\r\n"},
      {"what follows a Ctrl-Z is kept as it is",
       kFiveLines + "81\r\n\x1A"
                    "9\r\n",
       kFiveLines + "805\r\n\x1A"
                    "9\r\n"},
  };
  for (const Case& c : cases) {
    // 805 is a digit longer than 81, so the rest of the text has to move along, not be
    // overwritten.
    EXPECT_EQ(withEntryCount(c.config, 805), c.want) << c.name;
  }
}

TEST(EntryCountLine, FailsWithoutALineSix) {
  for (const std::string& config : {kFiveLines, std::string("a\r\nb\r\nc"),
                                    std::string("a\r\nb\r\nc\r\nd\r\ne\r\n\x1A"
                                                "81\r\n")}) {
    try {
      withEntryCount(config, 1);
      ADD_FAILURE() << "no failure for " << config;
    } catch (const Failure& failure) {
      EXPECT_STREQ(failure.what(), "sagmax.cfg has no line 6 for the entry count");
    }
  }
}

}  // namespace
}  // namespace sagmax
