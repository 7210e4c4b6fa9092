/*
 * Draws the operator's screen by sending cursor, colour and text pieces to one Terminal, which is
 * held by reference and must outlive the console. Banner, status and error texts go through
 * printAt, which chains moveTo, setColour and printLine, each polling the break key before it
 * sends. The terminal keeps the colour between calls, so the last one set carries over.
 */
#include "run/operator_console.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/break_signal.h"
#include "platform/terminal.h"

namespace sagmax {
namespace {

constexpr double kTicksPerSecond = 18.2;

// Banner item 2: the maker's line, and item 3: a line of our own, both 50 characters.
constexpr std::string_view kMakerLine = " From: Quellstrand           (555) 555-0142  (BBS)";
constexpr std::string_view kSecondLine = " A thought for your callers, picked fresh each run";
// Both lines start at column 18, so 50 characters end at column 67 of 80; an edit that changes
// either length stops the build.
static_assert(kMakerLine.size() == 50 && kSecondLine.size() == 50);

constexpr std::string_view kSixteenSpaces = "                ";
constexpr std::string_view kTwentySevenSpaces = "                           ";

}  // namespace

// The rounded term restores the 0.2 tick a second that 18 drops: 5 seconds give 90 + 1 = 91 ticks,
// exactly 5.0 s at 18.2 Hz.
int pauseTicks(int seconds) { return 18 * seconds + static_cast<int>(std::lround(seconds / 5.0)); }

// The leading 0 clears bold and blink left by the previous colour. For foreground 28 (kLightRed +
// kBlink), bit 8 adds bold, bit 16 adds blink, and the low three bits give table index 4. A
// background keeps only its low three bits.
std::string sgrForColour(int foreground, int background) {
  std::string sequence = "\x1b[0;";
  if ((foreground & 8) != 0) sequence += "1;";
  if ((foreground & 16) != 0) sequence += "5;";
  sequence += '3';
  sequence += static_cast<char>('0' + kOtherColourOrder[foreground & 7]);
  sequence += ";4";
  sequence += static_cast<char>('0' + kOtherColourOrder[background & 7]);
  sequence += 'm';
  return sequence;
}

OperatorConsole::OperatorConsole(Terminal& terminal) : terminal_(terminal) {}

void OperatorConsole::clear() {
  pollBreak();
  // Clearing fills the screen with the current colour, light grey on black at the start.
  terminal_.control(sgrForColour(kLightGrey, kBlack) + "\x1b[2J\x1b[1;1H");
}

void OperatorConsole::setColour(int foreground, int background) {
  pollBreak();
  terminal_.control(sgrForColour(foreground, background));
}

void OperatorConsole::moveTo(int row, int column) {
  pollBreak();
  terminal_.control("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
}

void OperatorConsole::printLine(std::string_view text) {
  pollBreak();
  std::string line(text);
  line += "\r\n";
  terminal_.text(line);
}

void OperatorConsole::pause(int seconds) {
  const auto length = std::chrono::duration_cast<Terminal::Clock::duration>(
      std::chrono::duration<double>(pauseTicks(seconds) / kTicksPerSecond));
  const auto tick = std::chrono::duration_cast<Terminal::Clock::duration>(
      std::chrono::duration<double>(1.0 / kTicksPerSecond));
  const auto deadline = terminal_.now() + length;
  // Only a key typed from now on ends the pause; what already waits was typed before it.
  const std::size_t keysBefore = terminal_.waitingKeys();
  for (;;) {
    pollBreak();
    if (terminal_.waitingKeys() > keysBefore) return;
    const auto now = terminal_.now();
    if (now >= deadline) return;
    // Sleeping one tick at most, about 55 ms, keeps keys and breaks noticed promptly, and the
    // minimum stops the last sleep from being set past the deadline.
    terminal_.sleepFor(std::min(tick, deadline - now));
  }
}

void OperatorConsole::printAt(int row, int column, int colour, std::string_view text) {
  moveTo(row, column);
  setColour(colour, kBlack);
  printLine(text);
}

void OperatorConsole::showBanner() {
  printAt(1, 18, kWhite, "SageMaximsForTomorrow   (v 1.1)       Mar. 21, 1994");
  printAt(3, 18, kLightGrey, kMakerLine);
  printAt(5, 18, kLightGreen, kSecondLine);
  printAt(17, 24, kLightMagenta, "If you find");
  printAt(17, 36, kWhite, "SageMaximsForTomorrow ");
  printAt(17, 58, kLightMagenta, "useful,");
  printAt(20, 58, kLightCyan, "Thanks!");
}

// The blanks on rows 14 to 19 end at column 16, so the banner text on row 17, from column 24,
// survives.
void OperatorConsole::blankStatusRows() {
  // The colour stays the one last set, so the blanks take it.
  for (int row = 14; row <= 19; ++row) {
    moveTo(row, 1);
    printLine(kSixteenSpaces);
  }
  moveTo(20, 1);
  printLine(kTwentySevenSpaces);
}

void OperatorConsole::showStatus() {
  printAt(10, 34, kLightGrey, "Creating MONO screen.");
  printAt(11, 34, kLightRed, "Creating ANSI screen.");
  printAt(12, 34, kLightBlue, "Creating RIP  screen.");
}

void OperatorConsole::showErrorNotice() {
  printAt(10, 33, kLightRed + kBlink, "ERROR: ");
  printAt(10, 40, kLightCyan, "Exiting SagMax.");
}

void OperatorConsole::showBreak() {
  // Keys typed earlier must not answer the wait below, which is skipped when either stream is
  // redirected so that an unattended run does not hang.
  terminal_.emptyKeyboard();
  terminal_.text("*Break*\r\n");
  if (terminal_.inputRedirected() || terminal_.outputRedirected()) return;
  terminal_.text("Hit any key to return to system\r\n");
  terminal_.readKey();
}

}  // namespace sagmax
