/*
 * Checks three layers of reading RIPscrip. megaNum converts a whole string of digits,
 * MegaNumReader takes numbers of given widths off the front of an argument string, and ripLines
 * cuts a screen's bytes into lines that are either text or a list of commands. A command keeps its
 * spelling as written beside its decoded arguments, and expectCommands compares both.
 */
#include "preview/rip_commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sagmax {
namespace {

TEST(MegaNum, ReadsBase36WithUpperCaseDigits) {
  struct Case {
    std::string digits;
    std::optional<int> want;
  };
  // HR is 17 * 36 + 27 = 639 and 9P is 9 * 36 + 25 = 349. Any length from one digit up is read and
  // leading zeros don't matter, but a single wrong character, or no character, makes the whole
  // string no number.
  const std::vector<Case> cases{
      {"00", 0},
      {"0F", 15},
      {"0A", 10},
      {"HR", 639},
      {"9P", 349},
      {"ZZ", 1295},
      {"1", 1},
      {"0010", 36},
      {"hr", std::nullopt},
      {"0-", std::nullopt},
      {" 1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(megaNum(c.digits), c.want) << '"' << c.digits << '"';
  }
}

TEST(MegaNumReader, ReadsFixedWidthsInTurnAndStopsAtWhatIsNotThere) {
  // Nothing separates the numbers, so the widths asked for decide the split: 0A, 0B, 1, ZZ.
  MegaNumReader reader("0A0B1ZZtext");
  EXPECT_EQ(reader.next(2), 10);
  EXPECT_EQ(reader.next(2), 11);
  EXPECT_EQ(reader.next(1), 1);
  EXPECT_EQ(reader.next(2), 36 * 35 + 35);
  EXPECT_EQ(reader.rest(), "text");
  // "te" holds lower-case letters: no MegaNum, and nothing is consumed.
  EXPECT_EQ(reader.next(2), std::nullopt);
  EXPECT_EQ(reader.rest(), "text");

  // One digit where two are asked for is a failure, not a 0, and the digit stays in rest().
  MegaNumReader shortReader("0");
  EXPECT_EQ(shortReader.next(2), std::nullopt);
  EXPECT_EQ(shortReader.rest(), "0");
}

// written leaves out the leading bar but keeps the escapes, while arguments has them decoded.
// level is empty for a command with no digit before its letter.
struct WantCommand {
  std::string written, level;
  char letter;
  std::string arguments;
};

void expectCommands(const RipLine& line, const std::vector<WantCommand>& want) {
  EXPECT_FALSE(line.isText);
  // The loop indexes line.commands by want's size, so a wrong count must stop here. It ends only
  // this helper; the calling test goes on.
  ASSERT_EQ(line.commands.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("command " + std::to_string(i));
    EXPECT_EQ(line.commands[i].written, want[i].written);
    EXPECT_EQ(line.commands[i].level, want[i].level);
    EXPECT_EQ(line.commands[i].letter, want[i].letter);
    EXPECT_EQ(line.commands[i].arguments, want[i].arguments);
  }
}

TEST(RipLines, SplitsALineIntoItsCommandsWithTheirLevels) {
  // A digit before the letter is the level, as in 1K00; digits after it are arguments. The closing
  // CR LF starts no empty second line.
  const std::vector<RipLine> lines = ripLines("!|*|w00001B0M20|c0F|1K00|#|#|#\r\n");
  ASSERT_EQ(lines.size(), 1u);
  expectCommands(lines[0], {{"*", "", '*', ""},
                            {"w00001B0M20", "", 'w', "00001B0M20"},
                            {"c0F", "", 'c', "0F"},
                            {"1K00", "1", 'K', "00"},
                            {"#", "", '#', ""},
                            {"#", "", '#', ""},
                            {"#", "", '#', ""}});
}

TEST(RipLines, ReadsEscapesInsideArguments) {
  // Only the bare bar before c01 begins a new command; the escaped one stays in the text of the
  // first.
  const std::vector<RipLine> lines = ripLines("!|@0000a\\|b\\!c\\\\d|c01\r\n");
  ASSERT_EQ(lines.size(), 1u);
  expectCommands(lines[0],
                 {{"@0000a\\|b\\!c\\\\d", "", '@', "0000a|b!c\\d"}, {"c01", "", 'c', "01"}});
}

TEST(RipLines, JoinsACommandContinuedOnTheNextLine) {
  struct Case {
    std::string name, screen;
  };
  // A backslash before the line end continues the command, after either kind of line end; one
  // that is itself escaped does not.
  const std::vector<Case> cases{
      {"CR LF", "!|p030000\\\r\n0A0A\\\r\n0014|c0E\r\nafter\r\n"},
      {"LF", "!|p030000\\\n0A0A\\\n0014|c0E\nafter\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<RipLine> lines = ripLines(c.screen);
    // Three lines of the screen become one RipLine: the backslashes and line ends vanish even from
    // written. Not joined, 0A0A would begin a line without the mark and be text.
    ASSERT_EQ(lines.size(), 2u);
    expectCommands(lines[0],
                   {{"p0300000A0A0014", "", 'p', "0300000A0A0014"}, {"c0E", "", 'c', "0E"}});
    EXPECT_TRUE(lines[1].isText);
    EXPECT_EQ(lines[1].text, "after");
  }
  // The two backslashes are one escaped backslash, so the line ends there and the next needs its
  // own mark.
  const std::vector<RipLine> escaped = ripLines("!|@0000ends in \\\\\r\n!|c01\r\n");
  ASSERT_EQ(escaped.size(), 2u);
  expectCommands(escaped[0], {{"@0000ends in \\\\", "", '@', "0000ends in \\"}});
  expectCommands(escaped[1], {{"c01", "", 'c', "01"}});
}

TEST(RipLines, ALineNotBeginningWithTheCommandMarkIsText) {
  // The mark counts only as a line's first two characters; a space before it or a missing bar
  // makes text. The empty line and the unterminated last one count too, which gives six.
  const std::vector<RipLine> lines =
      ripLines("\x1B[1;32mText | with !| inside\r\n !|c01\r\n!c01\r\n\r\n!|c02\r\nno line end");
  ASSERT_EQ(lines.size(), 6u);
  const std::vector<std::string> texts{"\x1B[1;32mText | with !| inside", " !|c01", "!c01", ""};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_TRUE(lines[i].isText) << i;
    EXPECT_EQ(lines[i].text, texts[i]) << i;
  }
  expectCommands(lines[4], {{"c02", "", 'c', "02"}});
  EXPECT_TRUE(lines[5].isText);
  EXPECT_EQ(lines[5].text, "no line end");
}

}  // namespace
}  // namespace sagmax
