#pragma once

// A checker for the small RIPscrip 1.54 vocabulary our header is drawn with. The preview's own
// drawing (preview/rip_picture.h) shows what it understands and passes over the rest, so this
// is what stands between a mistyped MegaNum and a caller's garbled screen.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "preview/rip_commands.h"

namespace sagmax::rip_lint {

inline constexpr int kMaxX = 639;
inline constexpr int kMaxY = 349;
inline constexpr std::size_t kMaxLineLength = 79;

// A text window as the `w` command sets it, in text cells.
struct TextWindow {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  int wrap = 0;
  int size = 0;
};

// A pixel box: the corners of an `R` rectangle or a `B` bar, or a text window's pixels.
struct PixelBox {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
};

// What the linter found: the faults, and enough of the scene for further checks.
struct Report {
  std::vector<std::string> problems;
  std::string commands;                 // Command letters in the order they appear.
  std::vector<TextWindow> textWindows;  // Every `w`, in order; the last one is in force.
  std::vector<PixelBox> boxes;          // Every `R` and `B`.
  std::vector<std::string> texts;       // Every `@` text, with its escapes resolved.
};

// MegaNums are read as the preview reads them.
using sagmax::megaNum;

// The cell size of each text window font, and the last column and row it allows.
struct WindowFont {
  int cellWidth;
  int cellHeight;
  int maxColumn;
  int maxRow;
};
inline constexpr std::array<WindowFont, 5> kWindowFonts{{
    {8, 8, 79, 42},
    {7, 8, 90, 42},
    {8, 14, 79, 24},
    {7, 14, 90, 24},
    {16, 14, 39, 24},
}};

// The pixels a text window covers.
inline PixelBox windowPixels(const TextWindow& window) {
  const WindowFont& font = kWindowFonts.at(static_cast<std::size_t>(window.size));
  return {window.x0 * font.cellWidth, window.y0 * font.cellHeight,
          (window.x1 + 1) * font.cellWidth - 1, (window.y1 + 1) * font.cellHeight - 1};
}

namespace detail {

struct Arg {
  const char* name;
  int width;
  int min;
  int max;
};

inline constexpr Arg kX{"x", 2, 0, kMaxX};
inline constexpr Arg kY{"y", 2, 0, kMaxY};
inline constexpr Arg kColour{"colour", 2, 0, 15};

// Reads the arguments of one command and records what is wrong with them.
class ArgReader {
 public:
  ArgReader(std::string_view args, std::string where, std::vector<std::string>& problems)
      : args_(args), where_(std::move(where)), problems_(problems) {}

  // The next argument's value, or nothing (with a problem recorded) when it is missing or bad.
  std::optional<int> next(const Arg& arg) {
    if (failed_) return std::nullopt;
    if (args_.size() - pos_ < static_cast<std::size_t>(arg.width)) {
      fail(std::string(arg.name) + " is missing or too short");
      return std::nullopt;
    }
    std::string_view digits = args_.substr(pos_, static_cast<std::size_t>(arg.width));
    pos_ += static_cast<std::size_t>(arg.width);
    std::optional<int> value = megaNum(digits);
    if (!value) {
      fail(std::string(arg.name) + " '" + std::string(digits) + "' is not a MegaNum");
      return std::nullopt;
    }
    if (*value < arg.min || *value > arg.max) {
      fail(std::string(arg.name) + " '" + std::string(digits) + "' = " + std::to_string(*value) +
           " is outside " + std::to_string(arg.min) + ".." + std::to_string(arg.max));
      return std::nullopt;
    }
    return value;
  }

  std::string_view rest() {
    std::string_view tail = args_.substr(pos_);
    pos_ = args_.size();
    return tail;
  }

  // Records a fault unless an earlier argument already failed (which would make it noise).
  void fail(const std::string& what) {
    if (failed_) return;
    failed_ = true;
    problems_.push_back(where_ + what);
  }

  void expectEnd() {
    if (!failed_ && pos_ != args_.size()) {
      fail("extra characters '" + std::string(args_.substr(pos_)) + "'");
    }
  }

  bool failed() const { return failed_; }

 private:
  std::string_view args_;
  std::size_t pos_ = 0;
  std::string where_;
  std::vector<std::string>& problems_;
  bool failed_ = false;
};

// Checks a graphics text: `\!`, `\|` and `\\` are its only escapes, and a bare `!` is not allowed.
inline std::optional<std::string> unescapeText(std::string_view text, ArgReader& reader) {
  if (text.empty()) {
    reader.fail("text is empty");
    return std::nullopt;
  }
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\') {
      if (i + 1 == text.size() ||
          (text[i + 1] != '!' && text[i + 1] != '|' && text[i + 1] != '\\')) {
        reader.fail("bad escape in text");
        return std::nullopt;
      }
      plain += text[++i];
    } else if (c == '!') {
      reader.fail("unescaped '!' in text");
      return std::nullopt;
    } else {
      plain += c;
    }
  }
  return plain;
}

inline void checkCommand(std::string_view command, const std::string& where, Report& report) {
  if (command.empty()) {
    report.problems.push_back(where + "empty command");
    return;
  }
  char letter = command[0];
  if (letter >= '0' && letter <= '9') {
    report.problems.push_back(where + "level-" + std::string(1, letter) +
                              " command, only level 0 is used");
    return;
  }
  const std::string at = where + std::string(1, letter) + ": ";
  ArgReader args(command.substr(1), at, report.problems);
  switch (letter) {
    case '*':
    case 'e':
    case '#':
      break;
    case 'w': {
      auto x0 = args.next({"column x0", 2, 0, 90});
      auto y0 = args.next({"row y0", 2, 0, 42});
      auto x1 = args.next({"column x1", 2, 0, 90});
      auto y1 = args.next({"row y1", 2, 0, 42});
      auto wrap = args.next({"wrap", 1, 0, 1});
      auto size = args.next({"size", 1, 0, 4});
      if (args.failed()) break;
      TextWindow window{*x0, *y0, *x1, *y1, *wrap, *size};
      bool hidden = window.x0 == 0 && window.y0 == 0 && window.x1 == 0 && window.y1 == 0 &&
                    window.wrap == 0 && window.size == 0;
      const WindowFont& font = kWindowFonts.at(static_cast<std::size_t>(window.size));
      if (!hidden && (window.x0 > window.x1 || window.y0 > window.y1)) {
        args.fail("text window corners are swapped");
      } else if (window.x1 > font.maxColumn || window.y1 > font.maxRow) {
        args.fail("text window reaches past column " + std::to_string(font.maxColumn) + " or row " +
                  std::to_string(font.maxRow) + " of size " + std::to_string(window.size));
      } else {
        report.textWindows.push_back(window);
      }
      break;
    }
    case 'v':
    case 'L':
    case 'R':
    case 'B': {
      auto x0 = args.next(kX);
      auto y0 = args.next(kY);
      auto x1 = args.next(kX);
      auto y1 = args.next(kY);
      if (args.failed()) break;
      if (letter == 'v' && (*x0 > *x1 || *y0 > *y1)) args.fail("viewport corners are swapped");
      if (letter == 'R' || letter == 'B') report.boxes.push_back({*x0, *y0, *x1, *y1});
      break;
    }
    case 'c':
      args.next(kColour);
      break;
    case '=': {
      args.next({"line style", 2, 0, 4});
      args.next({"pattern", 4, 0, 36 * 36 * 36 * 36 - 1});
      auto thickness = args.next({"thickness", 2, 1, 3});
      if (thickness && *thickness == 2) args.fail("thickness must be 1 or 3");
      break;
    }
    case 'S':
      args.next({"fill pattern", 2, 0, 11});
      args.next(kColour);
      break;
    case 'C':
      args.next(kX);
      args.next(kY);
      args.next({"radius", 2, 1, kMaxY});
      break;
    case 'P':
    case 'p': {
      auto points = args.next({"point count", 2, 3, 512});
      for (int i = 0; points && i < *points && !args.failed(); ++i) {
        args.next(kX);
        args.next(kY);
      }
      break;
    }
    case 'Y':
      args.next({"font", 2, 0, 10});
      args.next({"direction", 2, 0, 1});
      args.next({"size", 2, 1, 10});
      args.next({"reserved", 2, 0, 1295});
      break;
    case '@': {
      args.next(kX);
      args.next(kY);
      if (args.failed()) break;
      if (auto text = unescapeText(args.rest(), args)) report.texts.push_back(*text);
      break;
    }
    default:
      report.problems.push_back(where + "unknown command '" + std::string(1, letter) + "'");
      return;
  }
  args.expectEnd();
  report.commands += letter;
}

// True when a line ends in a `\` that is not itself escaped, which joins it to the next line.
inline bool continues(std::string_view line) {
  bool escaped = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && !escaped) {
      if (i + 1 == line.size()) return true;
      escaped = true;
    } else {
      escaped = false;
    }
  }
  return false;
}

// Splits a RIP line (without its leading `!`) at the `|` that are not escaped.
inline std::vector<std::string> splitCommands(std::string_view rip) {
  std::vector<std::string> commands;
  std::string current;
  bool started = false;
  for (std::size_t i = 0; i < rip.size(); ++i) {
    if (rip[i] == '\\' && i + 1 < rip.size()) {
      current += rip[i];
      current += rip[++i];
    } else if (rip[i] == '|') {
      if (started) commands.push_back(current);
      current.clear();
      started = true;
    } else {
      current += rip[i];
    }
  }
  if (started) commands.push_back(current);
  return commands;
}

}  // namespace detail

// Checks a whole RIP file's bytes: line ends, line lengths, and every command of every RIP line.
inline Report lint(std::string_view file) {
  Report report;
  auto& problems = report.problems;
  if (file.empty()) {
    problems.push_back("file is empty");
    return report;
  }

  // Byte rules first, with line numbers counted by LF.
  int lineNumber = 1;
  for (std::size_t i = 0; i < file.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(file[i]);
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (c == 0x1A) {
      problems.push_back(where + "Ctrl-Z, which ends the file early for DOS tools");
    } else if (c == '\r') {
      if (i + 1 == file.size() || file[i + 1] != '\n') problems.push_back(where + "CR without LF");
    } else if (c == '\n') {
      if (i == 0 || file[i - 1] != '\r') problems.push_back(where + "LF without CR");
      ++lineNumber;
    } else if (c < 0x20 || c > 0x7E) {
      problems.push_back(where + "byte " + std::to_string(c) + " is not printable ASCII");
    }
  }
  if (file.size() < 2 || file.substr(file.size() - 2) != "\r\n") {
    problems.push_back("file does not end with CR LF");
  }

  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < file.size()) {
    std::size_t end = file.find('\n', start);
    if (end == std::string_view::npos) end = file.size();
    std::string_view line = file.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }

  // Join continued lines, then check each command.
  bool sawNoMore = false;
  std::string logical;
  int logicalStart = 0;
  bool continuing = false;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const std::string where = "line " + std::to_string(n + 1) + ": ";
    if (line.size() > kMaxLineLength) {
      problems.push_back(where + std::to_string(line.size()) + " characters, longer than " +
                         std::to_string(kMaxLineLength));
    }
    if (!continuing) {
      if (line.rfind("!|", 0) != 0) {
        // The header's text would land in the text window ahead of the body.
        problems.push_back(where + "not a RIP command line");
        continue;
      }
      logical.clear();
      logicalStart = static_cast<int>(n + 1);
    }
    continuing = detail::continues(line);
    logical += continuing ? std::string_view(line).substr(0, line.size() - 1) : line;
    if (continuing) continue;

    const std::string at = "line " + std::to_string(logicalStart) + ": ";
    for (const std::string& command : detail::splitCommands(std::string_view(logical).substr(1))) {
      if (sawNoMore && command != "#") {
        problems.push_back(at + "command after the no-more command");
      }
      detail::checkCommand(command, at, report);
      if (command == "#") sawNoMore = true;
    }
  }
  if (continuing) problems.push_back("the last line continues past the end of the file");
  if (lines.empty() || !lines.back().ends_with("|#|#|#")) {
    problems.push_back("file does not end with |#|#|#");
  }
  return report;
}

}  // namespace sagmax::rip_lint
