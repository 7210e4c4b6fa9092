#include "import/verse.h"

#include <algorithm>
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

// The small letter of a Latin or Cyrillic capital, to hear a rhyme whatever the case; and a
// Polish "ó" as the "u" it sounds like ("róż" and "już").
char32_t smallOf(char32_t c) {
  if (c == U'\u00F3' || c == U'\u00D3') return U'u';
  if ((c >= U'A' && c <= U'Z') || (c >= U'\u00C0' && c <= U'\u00DE' && c != U'\u00D7') ||
      (c >= U'\u0410' && c <= U'\u042F')) {
    return c + 0x20;
  }
  if (c >= U'\u0400' && c <= U'\u040F') return c + 0x50;
  return c;
}

// The last word of a line, in small letters, without the stops and quotes after it; nothing
// when the line ends in no word.
std::u32string lastWord(std::u32string_view line) {
  while (!line.empty() && !isLetter(line.back())) line.remove_suffix(1);
  std::size_t start = line.size();
  while (start > 0 && isLetter(line[start - 1])) --start;
  // The end of a file name or an address ("dead.letter") is no word to rhyme.
  if (start > 0 &&
      std::u32string_view(U"./\\_@:~").find(line[start - 1]) != std::u32string_view::npos) {
    return {};
  }
  std::u32string word;
  for (const char32_t c : line.substr(start)) word += smallOf(c);
  return word;
}

// Two words that rhyme, as far as their letters tell: the same last letters, three, or one
// fewer than the shorter word has (but two at least): "Korn" and "vorn", "klasa" and "kutasa",
// "an" and "kann". A word said again ends its line as a refrain does.
bool rhymes(const std::u32string& a, const std::u32string& b) {
  if (a.empty() || b.empty()) return false;
  const std::size_t shorter = std::min(a.size(), b.size());
  const std::size_t ending = std::min<std::size_t>(3, std::max<std::size_t>(2, shorter - 1));
  if (shorter < ending) return false;
  return a.substr(a.size() - ending) == b.substr(b.size() - ending);
}

// Whether at least half the lines rhyme with one of the two after them, as couplets and
// alternate rhymes do.
bool mostlyRhymed(const std::vector<std::u32string>& words) {
  std::vector<bool> rhymed(words.size(), false);
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (std::size_t j = i + 1; j < words.size() && j <= i + 2; ++j) {
      if (rhymes(words[i], words[j])) rhymed[i] = rhymed[j] = true;
    }
  }
  return 2 * static_cast<std::size_t>(std::count(rhymed.begin(), rhymed.end(), true)) >=
         words.size();
}

}  // namespace

bool isVerse(const std::vector<std::u32string>& lines) {
  std::u32string_view previous;
  std::size_t count = 0;
  std::size_t runOn = 0;
  std::vector<std::u32string> lastWords;
  for (const std::u32string& raw : lines) {
    const std::u32string_view line = trimmed(raw);
    if (line.empty()) continue;
    if (line.size() > kVerseLineColumns || endsInBrokenWord(line)) return false;
    if (count > 0 && !startsPhrase(line) && !endsPhrase(previous)) ++runOn;
    previous = line;
    lastWords.push_back(lastWord(line));
    ++count;
  }
  // A poem may run one line into the next now and then; prose broken to a margin does so at
  // nearly every break. A poem in small letters and few stops still rhymes, which prose
  // broken to a margin does only by chance.
  return count >= 2 && (runOn * 3 <= count - 1 || mostlyRhymed(lastWords));
}

}  // namespace sagmax
