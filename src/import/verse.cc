#include "import/verse.h"

#include <string_view>

#include "text/letter_case.h"

namespace sagmax {
namespace {

std::u32string_view trimmed(std::u32string_view line) {
  while (!line.empty() && line.front() == U' ') line.remove_prefix(1);
  while (!line.empty() && line.back() == U' ') line.remove_suffix(1);
  return line;
}

bool isLetter(char32_t c) { return isCapitalLetter(c) || isSmallLetter(c); }

// A line that ends a phrase: with a stop, a comma, a dash, a closing quote or bracket.
bool endsPhrase(std::u32string_view line) {
  return std::u32string_view(U".,;:!?\u2026-\u2013\u2014\"'\u00BB\u201D\u2019)]")
             .find(line.back()) != std::u32string_view::npos;
}

// A line that starts a phrase: its first letter, past quotes, dashes and the like, a capital;
// or no letter to start with at all (a number).
bool startsPhrase(std::u32string_view line) {
  for (const char32_t c : line) {
    if (isLetter(c)) return isCapitalLetter(c);
    if (c >= U'0' && c <= U'9') return true;
  }
  return true;
}

// A word broken at the margin with a hyphen: a letter, then the hyphen that ends the line.
bool endsInBrokenWord(std::u32string_view line) {
  return line.size() >= 2 && line.back() == U'-' && isLetter(line[line.size() - 2]);
}

}  // namespace

bool isVerse(const std::vector<std::u32string>& lines) {
  std::u32string_view previous;
  std::size_t count = 0;
  std::size_t runOn = 0;
  for (const std::u32string& raw : lines) {
    const std::u32string_view line = trimmed(raw);
    if (line.empty()) continue;
    if (line.size() > kVerseLineColumns || endsInBrokenWord(line)) return false;
    if (count > 0 && !startsPhrase(line) && !endsPhrase(previous)) ++runOn;
    previous = line;
    ++count;
  }
  // A poem may run one line into the next now and then; prose broken to a margin does so at
  // nearly every break.
  return count >= 2 && runOn * 3 <= count - 1;
}

}  // namespace sagmax
