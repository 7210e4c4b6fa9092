/*
 * Checks the MONO screen against stored golden files, then by length and line structure for
 * extreme input, then by the columns its fields fill. monoScreen() returns the file as one string
 * and monoScreenLines() the same content as separate lines, and the two are held against each
 * other. Line numbers in messages count from 1, vector indices from 0.
 */
#include "screens/mono_screen_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/config.h"
#include "screen_test_support.h"

namespace sagmax {
namespace {

using screen_test::GoldenCase;

TEST(MonoScreenWriter, WritesTheGoldenScreens) {
  std::vector<GoldenCase> cases = screen_test::kEntryGoldenCases;
  cases.insert(cases.end(), screen_test::kNameGoldenCases.begin(),
               screen_test::kNameGoldenCases.end());
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    Config config;
    config.systemName = c.systemName;
    EXPECT_TRUE(
        screen_test::sameBytes(screen_test::readBytes(screen_test::goldenPath(c.name + ".mono")),
                               monoScreen(config, c.entry)));
  }
}

TEST(MonoScreenWriter, FileLengthFollowsTheSystemName) {
  struct Case {
    std::string systemName;
    Entry entry;
  };
  // Fields run from empty to 400 characters, yet only the system name may change the file's
  // length: short fields are padded and long ones cut. A 300-byte name gives 707 + 300 = 1007
  // bytes.
  const std::vector<Case> cases{
      {"", screen_test::kOrdinaryEntry},
      {"X", screen_test::kEmptyEntry},
      {"Caf\x82 Node \xB3 BBS", screen_test::kLongFieldsEntry},
      {std::string(300, 'N'), screen_test::kLongAttributionEntry},
      {std::string(5000, '#'),
       {std::string(400, 't'), "", std::string(56, 'u'), std::string(24, 'a')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("system name of " + std::to_string(c.systemName.size()) + " bytes");
    Config config;
    config.systemName = c.systemName;
    const std::string written = monoScreen(config, c.entry);
    EXPECT_EQ(written.size(), 707 + c.systemName.size());
    EXPECT_EQ(written.substr(written.size() - 9), "@PAUSE@\r\n");

    const std::vector<std::string> lines = monoScreenLines(config, c.entry);
    // Has to stop the test on failure, because the fixed indices below would run past the end of a
    // shorter vector.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(screen_test::splitLines(written), lines);
    EXPECT_EQ(lines[2], std::string(9, ' ') + c.systemName + " - Maxims for the Heart");
    for (std::size_t line = 9; line <= 15; ++line) {
      SCOPED_TRACE("line " + std::to_string(line));
      const std::string& text = lines[line - 1];
      ASSERT_EQ(text.size(), 76u);
      // The box's edges stand in columns 18 and 76 on every box line.
      EXPECT_TRUE(text[17] == '\xB3' || text[17] == '\xDA' || text[17] == '\xC0');
      EXPECT_TRUE(text[75] == '\xB3' || text[75] == '\xBF' || text[75] == '\xD9');
    }
  }
}

TEST(MonoScreenWriter, FieldsFillTheBoxColumns) {
  Config config;
  // The second field is five characters too long and loses them; the leading spaces of the third
  // must survive.
  const Entry entry{"one", std::string(60, 'b'), "  indented", "who"};
  const std::vector<std::string> lines = monoScreenLines(config, entry);
  // Text fields take columns 20 to 74, the attribution columns 52 to 74.
  EXPECT_EQ(lines[9].substr(19, 55), "one" + std::string(52, ' '));
  EXPECT_EQ(lines[10].substr(19, 55), std::string(55, 'b'));
  EXPECT_EQ(lines[11].substr(19, 55), "  indented" + std::string(45, ' '));
  // The slice covers columns 19 to 75, so 33 spaces put "who" in columns 52 to 54.
  EXPECT_EQ(lines[13].substr(18, 57), std::string(33, ' ') + "who" + std::string(21, ' '));
}

}  // namespace
}  // namespace sagmax
