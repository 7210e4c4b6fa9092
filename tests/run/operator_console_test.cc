/*
 * Drives an OperatorConsole against a FakeTerminal and checks what reaches the screen, how long
 * pauses last and what a break prints. Screen tests compare cells by place and colour, or the raw
 * printed bytes where line endings matter. Pause tests read the terminal's own clock, which moves
 * as the console sleeps. The break state outlives a single test, so the test that presses the
 * break key resets it before and after.
 */
#include "run/operator_console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/break_signal.h"
#include "platform/failure.h"
#include "run/fake_terminal.h"

namespace sagmax {
namespace {

using testing::FakeTerminal;
using namespace std::chrono_literals;

// Rows and columns count from 1, and colour is the cell value the fake terminal stores, with 16
// added for blinking.
struct Placed {
  int row;
  int column;
  int colour;
  std::string text;
};

void expectPlaced(const FakeTerminal& terminal, const Placed& item) {
  SCOPED_TRACE("row " + std::to_string(item.row) + " column " + std::to_string(item.column));
  // The expected text sets how many cells are compared, so a trailing space in it is checked as
  // well.
  EXPECT_EQ(terminal.rowText(item.row).substr(item.column - 1, item.text.size()), item.text);
  for (std::size_t i = 0; i < item.text.size(); ++i) {
    EXPECT_EQ(terminal.colourAt(item.row, item.column + static_cast<int>(i)), item.colour)
        << "at column " << item.column + static_cast<int>(i);
  }
}

TEST(OperatorConsole, BannerStandsWhereAndHowItShould) {
  FakeTerminal terminal;
  OperatorConsole console(terminal);
  console.clear();
  console.showBanner();

  // On row 17 "If you find" ends in column 34 and column 35 is a cleared cell. The 22 characters
  // from column 36 end in column 57, right before "useful,".
  const Placed items[] = {
      {1, 18, 15, "SageMaximsForTomorrow   (v 1.1)       Mar. 21, 1994"},
      {3, 18, 7, " From: Quellstrand           (555) 555-0142  (BBS)"},
      {17, 24, 13, "If you find"},
      {17, 36, 15, "SageMaximsForTomorrow "},
      {17, 58, 13, "useful,"},
      {20, 58, 11, "Thanks!"},
  };
  for (const Placed& item : items) expectPlaced(terminal, item);
  // Item 3 is our own words, but its place, colour and width are fixed.
  EXPECT_NE(terminal.rowText(5).substr(17, 50).find_first_not_of(' '), std::string::npos);
  // Columns 18 to 67 are the 50 cells of this item, and the 13 after them up to column 80 must be
  // blank.
  for (int column = 18; column < 68; ++column) EXPECT_EQ(terminal.colourAt(5, column), 10);
  EXPECT_EQ(terminal.rowText(5).substr(67), std::string(13, ' '));
  // The sentence on row 17 runs on without a gap or an overlap.
  EXPECT_EQ(terminal.rowText(17).substr(23, 41), "If you find SageMaximsForTomorrow useful,");
  // Clearing left every other cell a light-grey space; nothing is printed below row 20.
  for (int row = 21; row <= 25; ++row) EXPECT_EQ(terminal.rowText(row), std::string(80, ' '));
  // The banner leaves row 10 free; the status line and the error notice print there later.
  EXPECT_EQ(terminal.rowText(10), std::string(80, ' '));
  EXPECT_FALSE(terminal.badSequence);
  EXPECT_FALSE(terminal.offScreen);
}

TEST(OperatorConsole, PrintedTextsEachEndWithCrLfAndCarryNoControlBytes) {
  FakeTerminal terminal;
  OperatorConsole console(terminal);
  console.showBanner();
  // The third text is read back from the screen because its wording is not fixed here. As the
  // screen was not cleared, a text shorter than 50 characters would bring '?' cells into the
  // expected string and fail.
  EXPECT_EQ(terminal.printed,
            "SageMaximsForTomorrow   (v 1.1)       Mar. 21, 1994\r\n"
            " From: Quellstrand           (555) 555-0142  (BBS)\r\n" +
                terminal.rowText(5).substr(17, 50) +
                "\r\n"
                "If you find\r\nSageMaximsForTomorrow \r\nuseful,\r\nThanks!\r\n");
  EXPECT_EQ(terminal.printed.find('\x1b'), std::string::npos);
}

TEST(OperatorConsole, ErrorNoticeBlinksOverRowTen) {
  FakeTerminal terminal;
  OperatorConsole console(terminal);
  console.clear();
  console.showBanner();
  console.showStatus();
  console.showErrorNotice();
  // 12 + 16 is bright red with the blink bit.
  expectPlaced(terminal, {10, 33, 12 + 16, "ERROR: "});
  expectPlaced(terminal, {10, 40, 11, "Exiting SagMax."});
  // The notice was printed over the status line that stood there; its tail stays.
  EXPECT_EQ(terminal.rowText(10).substr(32, 23), "ERROR: Exiting SagMax. ");
}

TEST(OperatorConsole, StatusLinesAndBlanking) {
  FakeTerminal terminal;
  OperatorConsole console(terminal);
  console.clear();
  console.showBanner();
  // Something printed where the copy command would have written.
  for (int row = 14; row <= 20; ++row) {
    console.moveTo(row, 1);
    // Thirty characters are wider than what gets blanked, so the checks below show where blanking
    // stops: after 16 cells on rows 14 to 19 and after 27 on row 20.
    console.printLine(std::string(30, 'x'));
  }
  // Blanking prints spaces in the current colour, so this has to come first; the blanked cells are
  // checked for 11.
  console.setColour(11, 0);
  console.blankStatusRows();
  console.showStatus();

  for (int row = 14; row <= 19; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(terminal.rowText(row).substr(0, 30), std::string(16, ' ') + std::string(14, 'x'));
    EXPECT_EQ(terminal.colourAt(row, 1), 11);
  }
  EXPECT_EQ(terminal.rowText(20).substr(0, 30), std::string(27, ' ') + "xxx");
  expectPlaced(terminal, {10, 34, 7, "Creating MONO screen."});
  expectPlaced(terminal, {11, 34, 12, "Creating ANSI screen."});
  expectPlaced(terminal, {12, 34, 9, "Creating RIP  screen."});
}

TEST(OperatorConsole, ColoursFollowThePcPalette) {
  struct Case {
    int foreground;
    const char* sequence;
  };
  // The low three bits pick the colour in PC order, where 4 is red (31) and 1 is blue (34); 8 adds
  // "1;" and 16 adds "5;". So 28 = 16 + 8 + 4 becomes "0;1;5;31;40", and 23 = 16 + 7 becomes
  // "0;5;37;40".
  const Case cases[] = {
      {0, "\x1b[0;30;40m"},    {1, "\x1b[0;34;40m"},      {4, "\x1b[0;31;40m"},
      {6, "\x1b[0;33;40m"},    {7, "\x1b[0;37;40m"},      {8, "\x1b[0;1;30;40m"},
      {9, "\x1b[0;1;34;40m"},  {12, "\x1b[0;1;31;40m"},   {14, "\x1b[0;1;33;40m"},
      {15, "\x1b[0;1;37;40m"}, {28, "\x1b[0;1;5;31;40m"}, {23, "\x1b[0;5;37;40m"},
  };
  for (const Case& c : cases) EXPECT_EQ(sgrForColour(c.foreground, 0), c.sequence) << c.foreground;
}

// Seconds times 18.2, rounded to the nearest tick: 1 second is 18.2 and gives 18, 3 seconds are
// 54.6 and give 55.
TEST(OperatorConsole, PauseTicks) {
  EXPECT_EQ(pauseTicks(5), 91);
  EXPECT_EQ(pauseTicks(1), 18);
  EXPECT_EQ(pauseTicks(3), 55);
  EXPECT_EQ(pauseTicks(10), 182);
}

TEST(OperatorConsole, PauseWaitsItsFullTimeWithoutAKey) {
  FakeTerminal terminal;
  OperatorConsole console(terminal);
  console.pause(5);
  // 91 ticks of the 18.2 Hz clock are five seconds.
  EXPECT_GE(terminal.elapsed, 4999ms);
  // A tick is about 54.945 ms, not a whole number of clock units, hence the margin of a
  // millisecond on both sides.
  EXPECT_LE(terminal.elapsed, 5001ms);
}

TEST(OperatorConsole, PauseEndsAtANewKeyButNotAtOneTypedBefore) {
  FakeTerminal terminal;
  terminal.keys = 2;  // typed before the pause began
  // This third key is the one that must end the pause. waitingKeys() adds it to the two already
  // there, which makes the count of 3 below.
  terminal.keyPresses = {1200ms};
  OperatorConsole console(terminal);
  console.pause(5);
  EXPECT_GE(terminal.elapsed, 1200ms);
  EXPECT_LT(terminal.elapsed, 1300ms);
  // The keys stay where they are for whoever reads next.
  EXPECT_EQ(terminal.keys, 3u);
  EXPECT_EQ(terminal.emptied, 0);
}

TEST(OperatorConsole, BreakStopsThePause) {
  FakeTerminal terminal;
  OperatorConsole console(terminal);
  // Clears a break that an earlier test may have left. The reset at the end runs even if the
  // expectations fail, since they do not leave the test, and keeps later pauses from throwing.
  resetBreak();
  installBreakHandler();
  pressBreakKey();
  EXPECT_THROW(console.pause(5), BreakRequested);
  EXPECT_LT(terminal.elapsed, 100ms);
  resetBreak();
}

TEST(OperatorConsole, BreakTextsAndWait) {
  struct Case {
    bool inputRedirected;
    bool outputRedirected;
    std::string printed;
    int keysRead;
  };
  // With either stream redirected there is no prompt and no wait for a key, so an unattended run
  // can end by itself.
  const Case cases[] = {
      {false, false, "*Break*\r\nHit any key to return to system\r\n", 1},
      {true, false, "*Break*\r\n", 0},
      {false, true, "*Break*\r\n", 0},
  };
  for (const Case& c : cases) {
    FakeTerminal terminal;
    terminal.inputIsRedirected = c.inputRedirected;
    terminal.outputIsRedirected = c.outputRedirected;
    // Keys typed ahead could otherwise answer the prompt before the operator has seen it.
    terminal.keys = 4;
    OperatorConsole console(terminal);
    console.showBreak();
    EXPECT_EQ(terminal.printed, c.printed);
    EXPECT_EQ(terminal.keysRead, c.keysRead);
    EXPECT_EQ(terminal.keys, 0u) << "the keyboard buffer is emptied first";
  }
}

}  // namespace
}  // namespace sagmax
