/*
 * Feeds byte strings to a TerminalGrid and reads back its cells, row texts and cursor. write()
 * carries the cursor, the pen and a half-read escape sequence over to the next call, so the order
 * of the writes matters and each case starts with a fresh grid. The last test sends the lines of
 * ansiScreenLines through the same path. cell() counts rows and columns from 0, the cursor
 * sequences from 1.
 */
#include "preview/terminal_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "input/config.h"
#include "input/entry.h"
#include "screens/ansi_screen_writer.h"

namespace sagmax {
namespace {

// PC colours as the cells hold them.
constexpr std::uint8_t kBlack = 0, kBlue = 1, kGreen = 2, kBrown = 6, kGrey = 7, kRed = 4,
                       kBrightBlue = 9, kBrightGreen = 10, kBrightCyan = 11, kBrightRed = 12,
                       kYellow = 14, kWhite = 15;

// The defaults are the pen of a fresh grid, so a plain character needs no colours.
TerminalCell cell(char32_t character, std::uint8_t foreground = kGrey,
                  std::uint8_t background = kBlack, bool blink = false) {
  return TerminalCell{character, foreground, background, blink};
}

// Holds all four fields, so equal texts mean equal cells, and a failed comparison prints readable
// colours.
std::string describe(const TerminalCell& c) {
  return "U+" + std::to_string(static_cast<unsigned>(c.character)) + " fg " +
         std::to_string(c.foreground) + " bg " + std::to_string(c.background) +
         (c.blink ? " blink" : "");
}

TEST(TerminalGrid, ShowsEachByteAsItsCodePage437Character) {
  TerminalGrid grid(80, 25);
  grid.write("\xDA\xC4\xBF\xB3\xFA\xC0\xD9 a\x80\xE1\xFE~");
  // The thirteen bytes fill columns 0 to 12; the closing blank stands for the first cell nothing
  // wrote.
  const std::u32string want = U"┌─┐│·└┘ aÇß■~ ";
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(grid.cell(0, static_cast<int>(i)), cell(want[i])) << "column " << i;
  }
  // The row text is UTF-8 padded to the grid's width: 13 characters and 80 - 13 = 67 blanks.
  EXPECT_EQ(grid.rowText(0), "┌─┐│·└┘ aÇß■~" + std::string(67, ' '));
}

TEST(TerminalGrid, ShowsEachByteAsItsCharacterInTheCallersCodePage) {
  TerminalGrid grid(80, 25, CodePage::k866);
  // The box characters have the same bytes in 866 as in 437; the letters differ.
  grid.write("\x8B\xEE\xA1\xAE\xA2\xEC \xDA\xC4\xBF");
  EXPECT_EQ(grid.rowText(0), "Любовь ┌─┐" + std::string(70, ' '));
  TerminalGrid polish(80, 25, CodePage::k852);
  polish.write("du\xBEych");
  EXPECT_EQ(polish.rowText(0), "dużych" + std::string(74, ' '));
}

TEST(TerminalGrid, SelectGraphicRenditionSetsThePen) {
  struct Case {
    std::string bytes;
    TerminalCell want;
  };
  // Bold is kept apart from the colour and adds 8 when a character is written: 31 and then 1 give
  // 4 + 8 = 12, and 22 goes back to 4. So 39 after 1;36 gives white, 7 + 8 = 15, since it resets
  // the colour but not the bold. 96 and 104 are bright without bold.
  const std::vector<Case> cases{
      {"X", cell('X')},
      {"\x1B[1;37mX", cell('X', kWhite)},
      {"\x1B[0;1;33mX", cell('X', kYellow)},
      {"\x1B[33mX", cell('X', kBrown)},
      // SGR numbers red before blue; the PC the other way round.
      {"\x1B[31mX", cell('X', kRed)},
      {"\x1B[34mX", cell('X', kBlue)},
      {"\x1B[1;34mX", cell('X', kBrightBlue)},
      {"\x1B[31m\x1B[1mX", cell('X', kBrightRed)},
      {"\x1B[44;32mX", cell('X', kGreen, kBlue)},
      {"\x1B[5;1;32mX", cell('X', kBrightGreen, kBlack, true)},
      {"\x1B[1;5;37;41m\x1B[0mX", cell('X')},
      {"\x1B[1;5;37;41m\x1B[mX", cell('X')},
      // An empty parameter among others is a reset too.
      {"\x1B[1;31;44m\x1B[;32mX", cell('X', kGreen)},
      {"\x1B[1;31m\x1B[22mX", cell('X', kRed)},
      {"\x1B[5m\x1B[25mX", cell('X')},
      {"\x1B[1;36m\x1B[39mX", cell('X', kWhite)},
      {"\x1B[46m\x1B[49mX", cell('X')},
      {"\x1B[96mX", cell('X', kBrightCyan)},
      {"\x1B[104mX", cell('X', kGrey, kBrightBlue)},
      // A sequence split between two writes.
      {std::string("\x1B[1;3") + std::string("1mX"), cell('X', kBrightRed)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, c.bytes.size() - 1));
    TerminalGrid grid(80, 25);
    // The cut falls inside the sequence for most cases: ESC[1;37mX is written as ESC[1; and 37mX.
    // The lone X gives an empty first write.
    const std::size_t half = c.bytes.size() / 2;
    grid.write(c.bytes.substr(0, half));
    grid.write(c.bytes.substr(half));
    EXPECT_EQ(describe(grid.cell(0, 0)), describe(c.want));
  }
}

TEST(TerminalGrid, MovesTheCursor) {
  struct Case {
    std::string bytes;
    int row, column;
  };
  // A missing or zero coordinate counts as 1, and moves stop at the edges: 99;99 ends at row 24,
  // column 79. ESC[10;10H is row 9, column 9, so 2A leads to row 7. A line feed alone keeps the
  // column. Private modes, ESC 7 and the other control bytes neither print nor move.
  const std::vector<Case> cases{
      {"\x1B[3H", 2, 0},
      {"\x1B[3;5H", 2, 4},
      {"\x1B[3;5f", 2, 4},
      {"ab\x1B[H", 0, 0},
      {"\x1B[0;0H", 0, 0},
      {"\x1B[99;99H", 24, 79},
      {"\x1B[1C", 0, 1},
      {"\x1B[C", 0, 1},
      {"\x1B[10;10H\x1B[2A", 7, 9},
      {"\x1B[10;10H\x1B[3B", 12, 9},
      {"\x1B[10;10H\x1B[4D", 9, 5},
      {"\x1B[10;10H\x1B[5C", 9, 14},
      {"\x1B[5;5H\x1B[99A", 0, 4},
      {"\x1B[5;5H\x1B[99D", 4, 0},
      {"\x1B[5;5H\x1B[99B\x1B[99C", 24, 79},
      {"ab\r\n", 1, 0},
      {"ab\n", 1, 2},
      {"abc\b", 0, 2},
      {"a\t", 0, 8},
      {"\x1B[?25l\x1B[?7h", 0, 0},
      {"\x07\x01\x1A\x7F", 0, 0},
      {"\x1B"
       "7",
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    TerminalGrid grid(80, 25);
    // The X lands where the sequence left the cursor, over whatever stands there: after abc and a
    // backspace it replaces the c.
    grid.write(c.bytes + "X");
    EXPECT_EQ(grid.cell(c.row, c.column).character, U'X');
    EXPECT_EQ(grid.cursorRow(), c.row);
    // After the last column the cursor waits there for the next character.
    EXPECT_EQ(grid.cursorColumn(), std::min(c.column + 1, 79));
  }
}

TEST(TerminalGrid, WrapsAfterTheLastColumnOnlyWhenMoreFollows) {
  TerminalGrid full(80, 25);
  // A line of exactly 80 columns and its CR LF take one row, not two.
  full.write(std::string(80, '=') + "\r\nX");
  EXPECT_EQ(full.cell(0, 79).character, U'=');
  EXPECT_EQ(full.cell(1, 0).character, U'X');

  TerminalGrid longer(80, 25);
  // Here the X itself sets off the waiting wrap, so it opens row 1 and the Z comes on row 2.
  longer.write(std::string(80, '=') + "XY\r\nZ");
  EXPECT_EQ(longer.rowText(1).substr(0, 2), "XY");
  EXPECT_EQ(longer.cell(2, 0).character, U'Z');
}

TEST(TerminalGrid, ScrollsAtTheBottomLine) {
  TerminalGrid grid(10, 3);
  // The third line feed comes on the bottom row and pushes "one" off the top. The background is
  // still black then; the blue set afterwards colours only the cells of "four".
  grid.write("one\r\ntwo\r\nthree\r\n\x1B[44mfour");
  EXPECT_EQ(grid.rowText(0), "two       ");
  EXPECT_EQ(grid.rowText(1), "three     ");
  EXPECT_EQ(grid.rowText(2), "four      ");
  // The line scrolled in is blank in the background of the moment.
  EXPECT_EQ(grid.cell(2, 9), cell(' ', kGrey, kBlack));
  EXPECT_EQ(grid.cell(2, 0), cell('f', kGrey, kBlue));

  // A background set before the line feed is the new line's.
  TerminalGrid blue(10, 3);
  // Now blue is set before the line feed that scrolls, so the cells after "four" are blue as well.
  blue.write("one\r\ntwo\r\n\x1B[44mthree\r\nfour");
  EXPECT_EQ(blue.cell(2, 0), cell('f', kGrey, kBlue));
  EXPECT_EQ(blue.cell(2, 9), cell(' ', kGrey, kBlue));
  // The lines moved up keep their own.
  EXPECT_EQ(blue.cell(0, 9), cell(' ', kGrey, kBlack));
}

TEST(TerminalGrid, ErasesInTheCurrentBackground) {
  struct Case {
    std::string sequence;
    std::vector<std::string> want;
  };
  // A dot marks an erased cell. The cursor's own cell goes in both directions: J and K erase from
  // it onwards and leave the e, 1J and 1K erase up to it and leave gh.
  const std::vector<Case> cases{
      {"\x1B[2J", {"....", "....", "...."}}, {"\x1B[J", {"abcd", "e...", "...."}},
      {"\x1B[0J", {"abcd", "e...", "...."}}, {"\x1B[1J", {"....", "..gh", "ijkl"}},
      {"\x1B[K", {"abcd", "e...", "ijkl"}},  {"\x1B[1K", {"abcd", "..gh", "ijkl"}},
      {"\x1B[2K", {"abcd", "....", "ijkl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    TerminalGrid grid(4, 3);
    // Twelve letters fill the 4 x 3 grid exactly; the wrap after the last one only waits, so
    // nothing scrolls. The cursor then goes to row 1, column 1, on the f. Red is set after the
    // letters, so a red blank was erased and a black letter was left alone.
    grid.write("abcdefghijkl\x1B[2;2H\x1B[41m" + c.sequence);
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 4; ++column) {
        const char want = c.want[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        const TerminalCell& got = grid.cell(row, column);
        if (want == '.') {
          EXPECT_EQ(got, cell(' ', kGrey, kRed)) << row << "," << column;
        } else {
          EXPECT_EQ(got, cell(static_cast<char32_t>(want))) << row << "," << column;
        }
      }
    }
    // Erasing leaves the cursor where it was.
    EXPECT_EQ(grid.cursorRow(), 1);
    EXPECT_EQ(grid.cursorColumn(), 1);
  }
}

TEST(TerminalGrid, DrawsTheAnsiScreen) {
  Config config;
  config.systemName = "Night Owl";
  const Entry entry{"Look before you leap.", "", "", "Proverb"};
  TerminalGrid grid(80, 25);
  // The CR LF after each line puts line n on row n, which the cases' row numbers rely on. With 25
  // lines or more the last line feed would scroll the grid and shift them all.
  for (const std::string& line : ansiScreenLines(config, entry)) grid.write(line + "\r\n");
  struct Case {
    int row, column;
    TerminalCell want;
  };
  // These positions follow the layout of ansiScreenLines and the lengths of the texts above, so a
  // change to either moves them.
  const std::vector<Case> cases{
      {2, 9, cell('N', kYellow)},       {2, 18, cell(' ', kWhite)},
      {2, 21, cell('M', kWhite)},       {8, 17, cell(U'┌', kBrightBlue)},
      {8, 75, cell(U'┐', kBrightBlue)}, {9, 19, cell('L', kBrightGreen)},
      {10, 9, cell(U'·', kWhite)},      {10, 7, cell(U'─', kYellow)},
      {13, 51, cell('P', kBrightRed)},  {14, 17, cell(U'└', kBrightBlue)},
      {17, 18, cell('S', kGrey)},       {19, 0, cell('@', kWhite)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(grid.cell(c.row, c.column)), describe(c.want))
        << "row " << c.row << " column " << c.column;
  }
}

}  // namespace
}  // namespace sagmax
