#include "platform/screen_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/operator_console.h"

namespace sagmax {
namespace {

using Commands = std::vector<ScreenCommand>;

ScreenCommand colour(int foreground, int background = 0) {
  return {ScreenCommand::kColour, foreground, background};
}

// Every colour the console sets comes back as the same text-mode colour, blinking included,
// so a console without virtual-terminal processing shows what the operator console meant.
TEST(ScreenCommandReader, ReadsBackEveryConsoleColour) {
  for (int foreground = 0; foreground < 32; ++foreground) {
    ScreenCommandReader reader;
    EXPECT_EQ(reader.read(sgrForColour(foreground, kBlack)), Commands{colour(foreground)})
        << foreground;
  }
  ScreenCommandReader reader;
  EXPECT_EQ(reader.read(sgrForColour(kLightCyan, 4)), Commands{colour(kLightCyan, 4)});
}

TEST(ScreenCommandReader, ReadsTheConsoleSequences) {
  struct Case {
    std::string name;
    std::string sequences;
    Commands want;
  };
  const std::vector<Case> cases{
      {"clear in light grey",
       sgrForColour(kLightGrey, kBlack) + "\x1b[2J\x1b[1;1H",
       {colour(7), {ScreenCommand::kClear}, {ScreenCommand::kMoveTo, 1, 1}}},
      {"two-digit row and column", "\x1b[17;58H", {{ScreenCommand::kMoveTo, 17, 58}}},
      {"missing or zero positions are 1",
       "\x1b[H\x1b[;5H\x1b[0;0f",
       {{ScreenCommand::kMoveTo, 1, 1},
        {ScreenCommand::kMoveTo, 1, 5},
        {ScreenCommand::kMoveTo, 1, 1}}},
      {"cursor",
       "\x1b[?25l\x1b[?25h",
       {{ScreenCommand::kHideCursor}, {ScreenCommand::kShowCursor}}},
      {"an empty rendition resets", "\x1b[1;5;31m\x1b[m", {colour(12 + 16), colour(7)}},
      {"steady and normal again", "\x1b[1;5;32m\x1b[22;25m", {colour(10 + 16), colour(2)}},
      {"default colours", "\x1b[34;44m\x1b[39;49m", {colour(1, 1), colour(7)}},
      // Erasing part of the screen, or a sequence cut off at the end, changes nothing.
      {"other sequences pass", "\x1b[0J\x1b[K\x1b[5A\x1b[?7h\x1b[12", {}},
      {"bytes outside sequences pass",
       "x\x1b"
       "y\x1b[2J",
       {{ScreenCommand::kClear}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenCommandReader reader;
    EXPECT_EQ(reader.read(c.sequences), c.want);
  }
}

// A terminal keeps its rendition from one write to the next: a colour change that names only
// the foreground keeps the intensity and blinking set before.
TEST(ScreenCommandReader, RenditionCarriesOverBetweenCalls) {
  ScreenCommandReader reader;
  EXPECT_EQ(reader.read("\x1b[1;5m"), Commands{colour(7 + 8 + 16)});
  EXPECT_EQ(reader.read("\x1b[36m"), Commands{colour(3 + 8 + 16)});
  EXPECT_EQ(reader.read("\x1b[0;36m"), Commands{colour(3)});
}

}  // namespace
}  // namespace sagmax
