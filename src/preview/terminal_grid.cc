/*
 * Emulates an ANSI text terminal whose cells can be read back. write is a three-state machine:
 * plain bytes go to show or move the cursor, while an ESC [ sequence is gathered in parameters_
 * until its final byte hands it to runSequence, which moves the cursor, erases, or changes the pen
 * that later characters take. Wrapping is delayed: show fills the last column and only sets
 * wrapPending_, and the next character makes the move.
 */
#include "preview/terminal_grid.h"

#include <algorithm>
#include <cstddef>

#include "platform/terminal.h"
#include "text/code_page.h"
#include "text/utf8.h"

namespace sagmax {
namespace {

constexpr char kEscapeByte = '\x1B';
constexpr int kTabStop = 8;

// The longest parameter text kept; a longer one is nonsense, and its numbers are dropped rather
// than grow without end.
constexpr std::size_t kMaxParameters = 64;

}  // namespace

// Sizes below 1 become 1, so there is a cell under the cursor and the clamps in runSequence have a
// valid range. cells_ is sized from columns_ and rows_, which must stay declared before it.
TerminalGrid::TerminalGrid(int columns, int rows, CodePage page)
    : columns_(std::max(columns, 1)),
      rows_(std::max(rows, 1)),
      page_(page),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {}

// The indexes are not checked: row must be below rows() and column below columns(), neither
// negative.
const TerminalCell& TerminalGrid::cell(int row, int column) const {
  return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(column)];
}

TerminalCell& TerminalGrid::at(int row, int column) {
  return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(column)];
}

std::string TerminalGrid::rowText(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) appendUtf8(text, cell(row, column).character);
  return text;
}

void TerminalGrid::write(std::string_view bytes) {
  for (const char byte : bytes) {
    switch (state_) {
      case State::Text:
        break;
      case State::Escape:
        if (byte == '[') {
          state_ = State::Sequence;
          parameters_.clear();
        } else {
          // A two-byte escape (ESC 7, ESC c, ...): none of them changes what the screens show.
          state_ = State::Text;
        }
        continue;
      case State::Sequence:
        // In ESC [ 1;31m the m is the final byte and parameters_ is "1;31". Control bytes inside a
        // sequence are gathered like the rest, not carried out.
        if (byte >= 0x40 && byte <= 0x7E) {
          state_ = State::Text;
          runSequence(byte);
        } else if (parameters_.size() < kMaxParameters) {
          parameters_.push_back(byte);
        }
        continue;
    }
    // Unsigned, so that bytes from 0x80 up pass the test for printable characters below.
    const auto code = static_cast<unsigned char>(byte);
    if (byte == kEscapeByte) {
      state_ = State::Escape;
    } else if (byte == '\r') {
      column_ = 0;
      wrapPending_ = false;
    } else if (byte == '\n') {
      lineFeed();
    } else if (byte == '\b') {
      // With a wrap pending the cursor still stands on the character just written in the last
      // column, so BS only cancels the wrap.
      if (column_ > 0 && !wrapPending_) --column_;
      wrapPending_ = false;
    } else if (byte == '\t') {
      // Goes to the next multiple of 8, from column 3 to 8 and from 8 to 16, but not past the last
      // column. No cells are written.
      column_ = std::min((column_ / kTabStop + 1) * kTabStop, columns_ - 1);
      wrapPending_ = false;
    } else if (code >= 0x20 && code != 0x7F) {
      show(unicodeOf(page_, code));
    }
  }
}

void TerminalGrid::show(char32_t character) {
  if (wrapPending_) {
    column_ = 0;
    lineFeed();
  }
  TerminalCell& target = at(row_, column_);
  // Starting from a blank cell gives it the current background and leaves nothing of the old
  // character.
  target = blank();
  target.character = character;
  // Bold adds 8, so red 4 shows as 12; a colour that is already bright stays as it is.
  target.foreground = static_cast<std::uint8_t>(foreground_ | (bold_ ? 8 : 0));
  target.blink = blink_;
  if (column_ + 1 < columns_) {
    ++column_;
  } else {
    wrapPending_ = true;
  }
}

// The column is kept, so an LF without a CR goes straight down.
void TerminalGrid::lineFeed() {
  wrapPending_ = false;
  if (row_ + 1 < rows_) {
    ++row_;
    return;
  }
  // At the bottom line the screen scrolls up, and the new line is blank in the current
  // background.
  std::move(cells_.begin() + columns_, cells_.end(), cells_.begin());
  // In a grid of one row the move above has nothing to shift, and this blanks the whole row.
  std::fill(cells_.end() - columns_, cells_.end(), blank());
}

TerminalCell TerminalGrid::blank() const {
  TerminalCell cell;
  cell.background = background_;
  return cell;
}

// Parameters are counted from 0: in "5;12" index 1 is 12, and index 2 finds no further semicolon
// and gives the fallback.
int TerminalGrid::parameter(std::size_t index, int fallback) const {
  std::size_t at = 0;
  for (std::size_t i = 0; i < index; ++i) {
    at = parameters_.find(';', at);
    if (at == std::string::npos) return fallback;
    ++at;
  }
  int value = 0;
  bool digits = false;
  for (; at < parameters_.size() && parameters_[at] != ';'; ++at) {
    const char c = parameters_[at];
    if (c < '0' || c > '9') return fallback;
    // The cap keeps a long run of digits from overflowing, and leaves room for the cursor sums in
    // runSequence.
    value = std::min(value * 10 + (c - '0'), 9999);
    digits = true;
  }
  // An empty or zero parameter of a cursor move means its default, as ECMA-48 says.
  return digits && value != 0 ? value : fallback;
}

void TerminalGrid::runSequence(char final) {
  // Private sequences (ESC [ ? 25 l and the like) only set modes.
  if (!parameters_.empty() && (parameters_[0] < '0' || parameters_[0] > ';')) return;
  const auto clampRow = [this](int row) { return std::clamp(row, 0, rows_ - 1); };
  const auto clampColumn = [this](int column) { return std::clamp(column, 0, columns_ - 1); };
  switch (final) {
    case 'm':
      selectGraphicRendition();
      return;
    case 'H':
    case 'f':
      // Positions count from 1 in the sequence and from 0 here: "5;12" is row 4, column 11, and no
      // parameters mean the top left.
      row_ = clampRow(parameter(0, 1) - 1);
      column_ = clampColumn(parameter(1, 1) - 1);
      break;
    case 'A':
      row_ = clampRow(row_ - parameter(0, 1));
      break;
    case 'B':
      row_ = clampRow(row_ + parameter(0, 1));
      break;
    case 'C':
      column_ = clampColumn(column_ + parameter(0, 1));
      break;
    case 'D':
      column_ = clampColumn(column_ - parameter(0, 1));
      break;
    // Erasing leaves the cursor where it is, even when the whole screen is cleared.
    case 'J':
      switch (parameter(0, 0)) {
        case 0:
          erase(row_, column_, rows_ - 1, columns_ - 1);
          break;
        case 1:
          erase(0, 0, row_, column_);
          break;
        case 2:
          erase(0, 0, rows_ - 1, columns_ - 1);
          break;
        default:
          break;
      }
      return;
    case 'K':
      switch (parameter(0, 0)) {
        case 0:
          erase(row_, column_, row_, columns_ - 1);
          break;
        case 1:
          erase(row_, 0, row_, column_);
          break;
        case 2:
          erase(row_, 0, row_, columns_ - 1);
          break;
        default:
          break;
      }
      return;
    default:
      return;
  }
  // Only cursor moves get here. Colours and erasing return earlier, so a colour change after the
  // last column does not lose the pending wrap.
  wrapPending_ = false;
}

// Blanks a run of cells in reading order, both ends included, not a rectangle: with 80 columns,
// row 1 column 70 to row 2 column 5 is cells 150 to 165.
void TerminalGrid::erase(int fromRow, int fromColumn, int toRow, int toColumn) {
  const std::size_t first = static_cast<std::size_t>(fromRow) * static_cast<std::size_t>(columns_) +
                            static_cast<std::size_t>(fromColumn);
  const std::size_t last = static_cast<std::size_t>(toRow) * static_cast<std::size_t>(columns_) +
                           static_cast<std::size_t>(toColumn);
  std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(first),
            cells_.begin() + static_cast<std::ptrdiff_t>(last) + 1, blank());
}

void TerminalGrid::selectGraphicRendition() {
  // Each number in turn; an empty parameter is 0, the reset.
  std::size_t at = 0;
  // Runs at least once, so ESC [ m without parameters resets, and "1;" sets bold and then resets
  // it.
  while (true) {
    const std::size_t end = std::min(parameters_.find(';', at), parameters_.size());
    int value = 0;
    for (std::size_t i = at; i < end; ++i) {
      if (parameters_[i] < '0' || parameters_[i] > '9') {
        // Matches none of the cases below, so a malformed number is skipped and the ones after it
        // still count.
        value = -1;
        break;
      }
      value = std::min(value * 10 + (parameters_[i] - '0'), 9999);
    }
    if (value == 0) {
      foreground_ = 7;
      background_ = 0;
      bold_ = blink_ = false;
    } else if (value == 1) {
      bold_ = true;
    } else if (value == 5 || value == 6) {
      blink_ = true;
    } else if (value == 22) {
      // A colour set by 90 to 97 stays bright, because its 8 is part of foreground_ and not of
      // bold_.
      bold_ = false;
    } else if (value == 25) {
      blink_ = false;
    } else if (value >= 30 && value <= 37) {
      // SGR numbers the colours differently from TerminalCell, red being 1 there and 4 here, so
      // the table translates.
      foreground_ = static_cast<std::uint8_t>(kOtherColourOrder[value - 30]);
    } else if (value == 39) {
      foreground_ = 7;
    } else if (value >= 40 && value <= 47) {
      background_ = static_cast<std::uint8_t>(kOtherColourOrder[value - 40]);
    } else if (value == 49) {
      background_ = 0;
    } else if (value >= 90 && value <= 97) {
      foreground_ = static_cast<std::uint8_t>(kOtherColourOrder[value - 90] | 8);
    } else if (value >= 100 && value <= 107) {
      background_ = static_cast<std::uint8_t>(kOtherColourOrder[value - 100] | 8);
    }
    if (end >= parameters_.size()) return;
    at = end + 1;
  }
}

}  // namespace sagmax
