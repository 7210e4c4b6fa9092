/*
 * Records console output three ways: the raw control bytes, the raw printed bytes and a grid of
 * coloured cells. control() cuts its input into sequences and hands each to apply(), which moves
 * the cursor, clears the grid or changes the current colour; text() then writes at that cursor in
 * that colour. Input it does not understand sets a flag instead of stopping the test, so a test
 * has to check badSequence and offScreen itself. sleepFor() advances elapsed, and waitingKeys()
 * compares that with the scripted arrival times.
 */
#pragma once

// A terminal for tests: an 80 x 25 screen model that follows the control sequences the console
// sends, a keyboard with scripted key presses, and a clock that moves only when slept on.

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"

namespace sagmax::testing {

struct Cell {
  char character = ' ';
  int colour = 7;  // text-mode colour, +16 when blinking
};

class FakeTerminal : public Terminal {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  FakeTerminal() { reset(); }

  void control(std::string_view sequence) override {
    controls += std::string(sequence);
    std::size_t at = 0;
    while (at < sequence.size()) {
      // With a single byte left, substr() returns just that byte, so a cut-off introducer is
      // flagged too. The rest of the input is then dropped.
      if (sequence.substr(at, 2) != "\x1b[") {
        badSequence = true;
        return;
      }
      std::size_t end = at + 2;
      while (end < sequence.size() && (std::isdigit(static_cast<unsigned char>(sequence[end])) ||
                                       sequence[end] == ';' || sequence[end] == '?')) {
        ++end;
      }
      if (end == sequence.size()) {
        badSequence = true;
        return;
      }
      // For "\x1b[0;1;31;40m" this passes "0;1;31;40" and 'm'.
      apply(std::string(sequence.substr(at + 2, end - at - 2)), sequence[end]);
      at = end + 1;
    }
  }

  void text(std::string_view bytes) override {
    printed += std::string(bytes);
    for (char c : bytes) {
      if (c == '\r') {
        column = 1;
      } else if (c == '\n') {
        // A line feed keeps the column, so text needs a carriage return as well to start at column
        // 1. Nothing scrolls: printing below row 25 sets offScreen.
        ++row;
      } else {
        if (row < 1 || row > kRows || column < 1 || column > kColumns) {
          offScreen = true;
        } else {
          screen[row - 1][column - 1] = Cell{c, colour};
        }
        ++column;
      }
    }
  }

  std::size_t waitingKeys() override {
    // Looks at the front entry alone, so keyPresses must be in rising order. A key counts as
    // arrived at exactly its own time.
    while (!keyPresses.empty() && keyPresses.front() <= elapsed) {
      keyPresses.erase(keyPresses.begin());
      ++keys;
    }
    return keys;
  }

  void sleepFor(Clock::duration duration) override {
    ++sleeps;
    elapsed += duration;
  }
  Clock::time_point now() override { return Clock::time_point(elapsed); }
  void emptyKeyboard() override {
    keys = 0;
    ++emptied;
  }
  void readKey() override { ++keysRead; }
  bool inputRedirected() const override { return inputIsRedirected; }
  bool outputRedirected() const override { return outputIsRedirected; }

  // The characters of a row, trailing spaces included.
  std::string rowText(int r) const {
    std::string line;
    for (const Cell& cell : screen[r - 1]) line += cell.character;
    return line;
  }
  // The colour of one cell.
  int colourAt(int r, int c) const { return screen[r - 1][c - 1].colour; }

  void reset() {
    // '?' and -1 are values clearing cannot leave, so untouched cells stand out. Cursor, colour
    // and flags keep their values.
    for (auto& line : screen) line.fill(Cell{'?', -1});
  }

  std::array<std::array<Cell, kColumns>, kRows> screen;
  int row = 1;
  int column = 1;
  int colour = 7;
  bool badSequence = false;
  bool offScreen = false;
  std::string controls;
  std::string printed;

  std::size_t keys = 0;                     // keys waiting now
  std::vector<Clock::duration> keyPresses;  // when further keys arrive
  Clock::duration elapsed{};
  int sleeps = 0;
  int emptied = 0;
  int keysRead = 0;
  bool inputIsRedirected = false;
  bool outputIsRedirected = false;

 private:
  static std::vector<int> numbers(const std::string& parameters) {
    std::vector<int> values;
    std::size_t at = 0;
    // The <= lets an empty piece at the end count as 0: "" gives {0} and "5;" gives {5, 0}.
    while (at <= parameters.size()) {
      const std::size_t semicolon = std::min(parameters.find(';', at), parameters.size());
      const std::string piece = parameters.substr(at, semicolon - at);
      values.push_back(piece.empty() ? 0 : std::stoi(piece));
      at = semicolon + 1;
    }
    return values;
  }

  void apply(const std::string& parameters, char final) {
    if (final == 'H') {
      const std::vector<int> v = numbers(parameters);
      row = v.size() > 0 && v[0] > 0 ? v[0] : 1;
      column = v.size() > 1 && v[1] > 0 ? v[1] : 1;
    } else if (final == 'J' && parameters == "2") {
      // Cleared cells take the current colour, and the cursor stays where it was.
      for (auto& line : screen) line.fill(Cell{' ', colour});
    } else if (final == 'm') {
      // The console always sends a full "0;[1;][5;]3x;4y" set; anything else is a fault.
      static constexpr int kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
      int foreground = 7;
      // Bits 8 and 16 hold bright and blink and survive the change of base colour. "0;1;5;31;40"
      // goes 7, 15, 31, then (31 & 24) | 4 = 28.
      for (int value : numbers(parameters)) {
        if (value == 0)
          foreground = 7;
        else if (value == 1)
          foreground |= 8;
        else if (value == 5)
          foreground |= 16;
        else if (value >= 30 && value <= 37)
          foreground = (foreground & 24) | kPcColour[value - 30];
        else if (value == 40)
          continue;
        else
          badSequence = true;
      }
      colour = foreground;
    } else if (final == 'l' || final == 'h') {
      if (parameters != "?25") badSequence = true;
    } else {
      badSequence = true;
    }
  }
};

}  // namespace sagmax::testing
