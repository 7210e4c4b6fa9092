#pragma once

#include <string>
#include <string_view>

#include "platform/terminal.h"

namespace sagmax {

// Text-mode colour numbers: 0 to 15 in the PC palette (1 is blue, 4 is red); adding 16 blinks.
enum Colour : int {
  kBlack = 0,
  kLightGrey = 7,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kWhite = 15,
  kBlink = 16,
};

// Everything the program shows on the operator's 80 x 25 screen, drawn with ECMA-48 control
// sequences on the terminal it is given. Rows and columns count from 1.
class OperatorConsole {
 public:
  explicit OperatorConsole(Terminal& terminal);

  // Clears all 25 rows in the current colour and puts the cursor at row 1, column 1.
  void clear();
  // Sets the colour of what is printed next; the background is always black.
  void setColour(int foreground, int background);
  // Puts the cursor at the given row and column.
  void moveTo(int row, int column);
  // Prints text at the cursor, then moves the cursor to column 1 of the next row.
  void printLine(std::string_view text);
  // Waits the given seconds, counted in 18.2 Hz ticks, or less when a key is pressed; keys
  // already waiting do not count, and the key that ends the pause stays unread.
  void pause(int seconds);

  // The start banner.
  void showBanner();
  // Blanks the start of rows 14 to 20, where the status lines go, in the colour last set.
  void blankStatusRows();
  // The three status lines of a good run.
  void showStatus();
  // The blinking error notice of the error exit.
  void showErrorNotice();
  // The texts of the break sequence, and the wait for a key when at a terminal.
  void showBreak();

 private:
  void printAt(int row, int column, int colour, std::string_view text);

  Terminal& terminal_;
};

// Ticks of the 18.2 Hz clock in a pause of the given seconds: 18 n + round(n / 5).
int pauseTicks(int seconds);

// The SGR sequence for a text-mode colour pair.
std::string sgrForColour(int foreground, int background);

}  // namespace sagmax
