/*
 * Scans a string for sequences opened by ESC [ and turns those it knows into commands, in order,
 * skipping what lies between. The final byte picks the command and the parameter string supplies
 * its numbers. Colour state stays in the reader's members between calls, but a sequence cut off at
 * the end of the string is dropped, not kept for the next call.
 */
#include "platform/screen_commands.h"

#include <string>

#include "platform/terminal.h"

namespace sagmax {
namespace {

// The numbers of a parameter string such as "0;1;31"; an empty one counts as 0.
std::vector<int> numbers(std::string_view parameters) {
  // The initial 0 means values[0] exists even without parameters; ";5" gives {0, 5}.
  std::vector<int> found{0};
  for (const char c : parameters) {
    if (c == ';') {
      found.push_back(0);
    } else if (c >= '0' && c <= '9' && found.back() < 10000) {
      // Digits stop counting once the value reaches 10000, so it peaks at 99999 and cannot
      // overflow.
      found.back() = found.back() * 10 + (c - '0');
    }
  }
  return found;
}

}  // namespace

std::vector<ScreenCommand> ScreenCommandReader::read(std::string_view sequences) {
  std::vector<ScreenCommand> commands;
  std::size_t at = 0;
  while (at < sequences.size()) {
    if (sequences.compare(at, 2, "\x1b[") != 0) {
      ++at;
      continue;
    }
    // Parameter bytes run from 0x30 to 0x3F; the final byte ends the sequence.
    std::size_t end = at + 2;
    while (end < sequences.size() && sequences[end] >= 0x30 && sequences[end] <= 0x3F) ++end;
    if (end == sequences.size()) break;
    const std::string_view parameters = sequences.substr(at + 2, end - at - 2);
    const std::vector<int> values = numbers(parameters);
    switch (sequences[end]) {
      case 'm':
        selectRendition(parameters, commands);
        break;
      case 'J':
        if (values[0] == 2) commands.push_back({ScreenCommand::kClear});
        break;
      case 'H':
      case 'f': {
        // Positions count from 1, so a missing or zero number becomes 1: "5;0H" moves to row 5,
        // column 1.
        const int row = values[0] > 0 ? values[0] : 1;
        const int column = values.size() > 1 && values[1] > 0 ? values[1] : 1;
        commands.push_back({ScreenCommand::kMoveTo, row, column});
        break;
      }
      case 'h':
      case 'l':
        // Compared as text because numbers() drops the '?'.
        if (parameters == "?25") {
          commands.push_back(
              {sequences[end] == 'h' ? ScreenCommand::kShowCursor : ScreenCommand::kHideCursor});
        }
        break;
      default:
        break;
    }
    at = end + 1;
  }
  return commands;
}

void ScreenCommandReader::selectRendition(std::string_view parameters,
                                          std::vector<ScreenCommand>& commands) {
  for (const int value : numbers(parameters)) {
    if (value == 0) {
      foreground_ = 7;
      background_ = 0;
      bright_ = blink_ = false;
    } else if (value == 1) {
      bright_ = true;
    } else if (value == 22) {
      bright_ = false;
    } else if (value == 5) {
      blink_ = true;
    } else if (value == 25) {
      blink_ = false;
    } else if (value >= 30 && value <= 37) {
      foreground_ = kOtherColourOrder[value - 30];
    } else if (value == 39) {
      foreground_ = 7;
    } else if (value >= 40 && value <= 47) {
      background_ = kOtherColourOrder[value - 40];
    } else if (value == 49) {
      background_ = 0;
    }
  }
  // One command carries the combined result of all parameters: "0;1;5;31" gives 4 + 8 + 16 = 28 on
  // background 0.
  const int foreground = foreground_ + (bright_ ? 8 : 0) + (blink_ ? 16 : 0);
  commands.push_back({ScreenCommand::kColour, foreground, background_});
}

}  // namespace sagmax
