#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sagmax {

// One RIPscrip command of a line: "|1K..." is level "1", letter 'K'.
struct RipCommand {
  // The command as written, without its "|" and with continuations joined, for naming it.
  std::string written;
  // The level digits before the letter; empty at level 0.
  std::string level;
  char letter = 0;
  // What follows the letter, with "\!", "\|" and "\\" read as the characters they stand for.
  std::string arguments;
};

// One line of a RIP screen: a line of commands when it begins with "!|", else text for the text
// window.
struct RipLine {
  bool isText = false;
  // The text line's bytes without its line end.
  std::string text;
  std::vector<RipCommand> commands;
};

// The screen's lines in order. Lines end in CR LF or LF; a "\" ending a command line continues
// it on the next.
std::vector<RipLine> ripLines(std::string_view screen);

// The value of a MegaNum (base 36, digits 0-9 and A-Z); none when a digit is not one of those.
std::optional<int> megaNum(std::string_view digits);

// Reads a command's fixed-width MegaNum arguments one after the other.
class MegaNumReader {
 public:
  explicit MegaNumReader(std::string_view arguments) : rest_(arguments) {}
  // The next argument of width digits; none when the arguments end or hold another character.
  std::optional<int> next(std::size_t width);
  // What is left after the arguments read so far.
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

}  // namespace sagmax
