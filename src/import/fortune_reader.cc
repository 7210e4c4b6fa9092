#include "import/fortune_reader.h"

#include <algorithm>

namespace sagmax {
namespace {

bool isBlank(const std::u32string& line) {
  return std::all_of(line.begin(), line.end(), [](char32_t c) { return c == U' '; });
}

bool isSeparator(const std::u32string& line) { return line == U"%"; }

std::vector<SourceEntry> splitAtSeparators(const SourceText& text) {
  std::vector<SourceEntry> quotes;
  SourceEntry current{1, {}};
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    if (isSeparator(text.lines[i])) {
      quotes.push_back(std::move(current));
      current = SourceEntry{i + 2, {}};
    } else {
      current.lines.push_back(text.lines[i]);
    }
  }
  // What follows the last separator is a quote only when it holds something: a fortune file
  // ends with its separator.
  if (!std::all_of(current.lines.begin(), current.lines.end(), isBlank)) {
    quotes.push_back(std::move(current));
  }
  return quotes;
}

std::vector<SourceEntry> splitAtBlankLines(const SourceText& text) {
  std::vector<SourceEntry> quotes;
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    if (isBlank(text.lines[i])) continue;
    if (quotes.empty() || isBlank(text.lines[i - 1])) quotes.push_back(SourceEntry{i + 1, {}});
    quotes.back().lines.push_back(text.lines[i]);
  }
  return quotes;
}

}  // namespace

std::vector<SourceEntry> splitQuotes(const SourceText& text) {
  const bool fortuneFormat = std::any_of(text.lines.begin(), text.lines.end(), isSeparator);
  return fortuneFormat ? splitAtSeparators(text) : splitAtBlankLines(text);
}

}  // namespace sagmax
