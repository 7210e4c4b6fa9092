/*
 * Splits a RIP screen into text lines and command lines, and decodes the base-36 numbers that
 * commands carry. ripLines walks the bytes once and gathers each command twice, as written and
 * with its escapes resolved; commandOf then cuts the second copy into level, letter and arguments.
 * The arguments stay undecoded there: whoever carries out a command takes them field by field
 * through MegaNumReader, which relies on megaNum.
 */
#include "preview/rip_commands.h"

namespace sagmax {
namespace {

// A CR without an LF after it is no line end and stays in the text or command.
bool isLineEnd(std::string_view screen, std::size_t at) {
  return at < screen.size() &&
         (screen[at] == '\n' ||
          (screen[at] == '\r' && at + 1 < screen.size() && screen[at + 1] == '\n'));
}

// Steps over the line end at `at`, CR LF or LF.
std::size_t pastLineEnd(std::string_view screen, std::size_t at) {
  return at + (screen[at] == '\r' ? 2 : 1);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "1K05" gives level "1", letter 'K' and arguments "05"; with digits alone the letter stays 0.
RipCommand commandOf(std::string written, std::string unescaped) {
  RipCommand command;
  command.written = std::move(written);
  std::size_t at = 0;
  while (at < unescaped.size() && isDigit(unescaped[at])) ++at;
  command.level = unescaped.substr(0, at);
  if (at < unescaped.size()) {
    command.letter = unescaped[at];
    command.arguments = unescaped.substr(at + 1);
  }
  return command;
}

}  // namespace

std::vector<RipLine> ripLines(std::string_view screen) {
  std::vector<RipLine> lines;
  std::size_t at = 0;
  while (at < screen.size()) {
    RipLine line;
    if (screen.substr(at, 2) != "!|") {
      line.isText = true;
      while (at < screen.size() && !isLineEnd(screen, at)) line.text += screen[at++];
      if (at < screen.size()) at = pastLineEnd(screen, at);
      lines.push_back(std::move(line));
      continue;
    }
    ++at;  // the "!"
    std::string written;
    std::string unescaped;
    bool inCommand = false;
    // The "|" right after the "!" finds no command open, so nothing is stored for it. The clearing
    // also makes the moved-from strings usable again.
    const auto endCommand = [&] {
      if (inCommand) line.commands.push_back(commandOf(std::move(written), std::move(unescaped)));
      written.clear();
      unescaped.clear();
    };
    while (at < screen.size() && !isLineEnd(screen, at)) {
      const char c = screen[at];
      if (c == '\\' && isLineEnd(screen, at + 1)) {
        at = pastLineEnd(screen, at + 1);  // continued on the next line
      } else if (c == '\\' && at + 1 < screen.size() &&
                 (screen[at + 1] == '!' || screen[at + 1] == '|' || screen[at + 1] == '\\')) {
        written += screen.substr(at, 2);
        unescaped += screen[at + 1];
        at += 2;
      } else if (c == '|') {
        endCommand();
        inCommand = true;
        ++at;
      } else {
        written += c;
        unescaped += c;
        ++at;
      }
    }
    endCommand();
    if (at < screen.size()) at = pastLineEnd(screen, at);
    lines.push_back(std::move(line));
  }
  return lines;
}

// "1A" is 1 * 36 + 10 = 46; lower-case letters are refused.
std::optional<int> megaNum(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  int value = 0;
  for (const char c : digits) {
    int digit;
    if (isDigit(c)) {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'Z') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 36 + digit;
  }
  return value;
}

// On failure nothing is consumed, so rest() still holds the unread field.
std::optional<int> MegaNumReader::next(std::size_t width) {
  if (rest_.size() < width) return std::nullopt;
  const std::optional<int> value = megaNum(rest_.substr(0, width));
  if (value) rest_.remove_prefix(width);
  return value;
}

}  // namespace sagmax
