#pragma once

#include <string_view>
#include <vector>

namespace sagmax {

// One thing the console code asks of the screen, read back from the ECMA-48 control sequences
// it sends, for a screen that cannot carry the sequences out itself.
struct ScreenCommand {
  enum Kind { kColour, kClear, kMoveTo, kShowCursor, kHideCursor };

  Kind kind;
  // kColour: the text-mode foreground 0 to 15, plus 16 when blinking; kMoveTo: the row.
  int first = 0;
  // kColour: the text-mode background 0 to 7; kMoveTo: the column.
  int second = 0;

  bool operator==(const ScreenCommand&) const = default;
};

// Turns control sequences into screen commands. The graphic rendition (intensity, blinking,
// colours) carries over from one call to the next, as it does on a terminal; sequences the
// console never sends are passed over.
class ScreenCommandReader {
 public:
  std::vector<ScreenCommand> read(std::string_view sequences);

 private:
  void selectRendition(std::string_view parameters, std::vector<ScreenCommand>& commands);

  int foreground_ = 7;
  int background_ = 0;
  bool bright_ = false;
  bool blink_ = false;
};

}  // namespace sagmax
