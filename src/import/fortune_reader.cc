#include "import/fortune_reader.h"

#include <algorithm>
#include <optional>
#include <string_view>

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

bool isClosingQuotationMark(char32_t c) {
  return c == U'"' || c == U'\'' || c == U'\u201D' || c == U'\u2019' || c == U'\u00BB' ||
         c == U'\u201C' || c == U'\u00AB';
}

bool isDash(char32_t c) { return c == U'-' || c == U'\u2014' || c == U'\u2013' || c == U'~'; }

// Where the attribution at the end of a line starts, and where the text before it ends.
struct AttributionAt {
  std::size_t textEnd = 0;
  std::size_t nameStart = 0;
};

std::optional<AttributionAt> attributionAt(const std::u32string& line) {
  // The last mark with text before it and a name after it.
  constexpr std::u32string_view kMarks[] = {U" -- ", U" \u2014 ", U" \u2013 ", U" ~ "};
  std::optional<AttributionAt> found;
  for (const std::u32string_view mark : kMarks) {
    const std::size_t at = line.rfind(mark);
    if (at != std::u32string::npos && at > 0 && (!found || at > found->textEnd)) {
      found = AttributionAt{at, at + mark.size()};
    }
  }
  if (!found) {
    // A closing quotation mark, then a dash (with or without spaces around it).
    for (std::size_t at = line.size(); at-- > 1;) {
      if (!isDash(line[at])) continue;
      std::size_t before = at;
      while (before > 0 && (line[before - 1] == U' ' || isDash(line[before - 1]))) --before;
      if (before == 0 || !isClosingQuotationMark(line[before - 1])) continue;
      // A hyphen joined to the word after it ("no"-ish) is no dash before a name.
      if (before == at && line[at] == U'-' && (at + 1 >= line.size() || line[at + 1] != U' ')) {
        continue;
      }
      std::size_t after = at + 1;
      while (after < line.size() && line[after] == U' ') ++after;
      found = AttributionAt{before, after};
      break;
    }
  }
  if (!found) return std::nullopt;
  const std::size_t name = line.find_first_not_of(U' ', found->nameStart);
  if (name == std::u32string::npos || isBlank(line.substr(0, found->textEnd))) return std::nullopt;
  found->nameStart = name;
  return found;
}

}  // namespace

std::vector<SourceEntry> splitLines(const SourceText& text) {
  std::vector<SourceEntry> quotes;
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    const std::u32string& line = text.lines[i];
    if (isBlank(line)) continue;
    SourceEntry quote{i + 1, {}};
    if (const std::optional<AttributionAt> at = attributionAt(line)) {
      quote.lines.push_back(line.substr(0, at->textEnd));
      quote.lines.push_back(U"-- " + line.substr(at->nameStart));
    } else {
      quote.lines.push_back(line);
    }
    quotes.push_back(std::move(quote));
  }
  return quotes;
}

std::vector<SourceEntry> splitQuotes(const SourceText& text) {
  const bool fortuneFormat = std::any_of(text.lines.begin(), text.lines.end(), isSeparator);
  return fortuneFormat ? splitAtSeparators(text) : splitAtBlankLines(text);
}

}  // namespace sagmax
