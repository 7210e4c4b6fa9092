#include "screens/ansi_screen_writer.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "input/config.h"
#include "screen_test_support.h"
#include "screens/mono_screen_writer.h"

namespace sagmax {
namespace {

using screen_test::GoldenCase;

TEST(AnsiScreenWriter, WritesTheGoldenScreens) {
  std::vector<GoldenCase> cases = screen_test::kEntryGoldenCases;
  cases.insert(cases.end(), screen_test::kNameGoldenCases.begin(),
               screen_test::kNameGoldenCases.end());
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    Config config;
    config.systemName = c.systemName;
    EXPECT_TRUE(
        screen_test::sameBytes(screen_test::readBytes(screen_test::goldenPath(c.name + ".ans")),
                               ansiScreen(config, c.entry)));
  }
}

TEST(AnsiScreenWriter, LineLengthsHoldForAnyEntry) {
  struct Case {
    std::string systemName;
    Entry entry;
  };
  const std::vector<Case> cases{
      {"", screen_test::kOrdinaryEntry},
      {"X", screen_test::kEmptyEntry},
      {"Caf\x82 Node \x1B[5m BBS", screen_test::kLongFieldsEntry},
      {std::string(300, 'N'), screen_test::kLongAttributionEntry},
      {std::string(5000, '#'),
       {std::string(400, 't'), "", std::string(56, 'u'), std::string(24, 'a')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("system name of " + std::to_string(c.systemName.size()) + " bytes");
    Config config;
    config.systemName = c.systemName;
    const std::string written = ansiScreen(config, c.entry);
    EXPECT_EQ(written.size(), 975 + c.systemName.size());
    EXPECT_EQ(written.substr(0, 15), "\x1B[40m\x1B[2J\x1B[1C\r\n");

    const std::vector<std::string> lines = ansiScreenLines(config, c.entry);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(screen_test::splitLines(written), lines);
    EXPECT_EQ(lines[2].size(), 54 + c.systemName.size());
    EXPECT_EQ(lines[10].size(), 137u);
    for (std::size_t line : {10, 12, 14}) EXPECT_EQ(lines[line - 1].size(), 109u) << line;
  }
}

// Without its control sequences the ANSI screen shows the MONO screen's box, heading and
// footer in the same columns.
TEST(AnsiScreenWriter, VisibleBoxMatchesTheMonoScreen) {
  Config config;
  config.systemName = "Harbour Light BBS";
  const Entry entry = screen_test::kLongFieldsEntry;
  const std::vector<std::string> ansi = ansiScreenLines(config, entry);
  const std::vector<std::string> mono = monoScreenLines(config, entry);
  const std::regex sequence("\x1B\\[[0-9;]*[A-Za-z]");
  for (std::size_t line = 3; line <= 18; ++line) {
    if (line == 16) continue;  // a scattered dot only the MONO screen has
    SCOPED_TRACE("line " + std::to_string(line));
    const std::string visible = std::regex_replace(ansi[line - 1], sequence, "");
    const std::string& plain = mono[line - 1];
    ASSERT_EQ(visible.size(), plain.size());
    // Columns 17 onwards hold the box; the star to its left has its dots elsewhere.
    EXPECT_EQ(visible.substr(std::min<std::size_t>(16, visible.size())),
              plain.substr(std::min<std::size_t>(16, plain.size())));
    // The star's upright stands in column 10 on the box lines, as on the MONO screen.
    if (line >= 9 && line <= 15) {
      EXPECT_EQ(visible[9], plain[9]);
    }
  }
}

}  // namespace
}  // namespace sagmax
