#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/code_page.h"

namespace sagmax {

// One character cell of a text terminal.
struct TerminalCell {
  // The character shown, as Unicode.
  char32_t character = U' ';
  // The PC text-mode colours 0 to 15 (0 black, 1 blue, 4 red, 7 light grey, 15 white);
  // bold text has the bright foreground, 8 more.
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool blink = false;

  bool operator==(const TerminalCell&) const = default;
};

// A text terminal of columns x rows cells that bytes of a code page are written to, as a caller's
// ANSI terminal shows them: each byte is shown as its character in the code page, and the ECMA-48
// sequences the screens use are obeyed (SGR colours, bold, blink and reset; cursor up, down,
// forward, back and to a position; erasing the screen or the line), as well as CR, LF, BS and
// TAB. Other control bytes and unknown sequences are passed over, as a terminal emulator does.
class TerminalGrid {
 public:
  // A blank grid, light grey on black, the cursor at the top left, that shows bytes as the
  // callers of a code page see them.
  TerminalGrid(int columns, int rows, CodePage page = CodePage::k437);

  // Interprets bytes from where the last write left off; a sequence may be split between writes.
  void write(std::string_view bytes);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // The cell in row and column, both counted from 0.
  const TerminalCell& cell(int row, int column) const;
  // A row's characters as UTF-8, trailing spaces included.
  std::string rowText(int row) const;
  // The cursor, counted from 0.
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }

 private:
  enum class State { Text, Escape, Sequence };

  TerminalCell& at(int row, int column);
  void show(char32_t character);
  void lineFeed();
  void runSequence(char final);
  void selectGraphicRendition();
  void erase(int fromRow, int fromColumn, int toRow, int toColumn);
  // The current pen as a blank cell: erasing fills with the current background.
  TerminalCell blank() const;
  int parameter(std::size_t index, int fallback) const;

  int columns_;
  int rows_;
  CodePage page_;
  std::vector<TerminalCell> cells_;
  int row_ = 0;
  int column_ = 0;
  // Set after a character is written into the last column: the next character goes to the
  // start of the next line, but a CR or a cursor move comes first.
  bool wrapPending_ = false;

  // The pen: colour 0 to 7 as SGR names it (bright from 90 to 97), bold and blink.
  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
  bool bold_ = false;
  bool blink_ = false;

  State state_ = State::Text;
  std::string parameters_;
};

}  // namespace sagmax
