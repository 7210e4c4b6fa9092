#include "text/text_plausibility.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace sagmax {
namespace {

// The score of one letter past ASCII, and what takes it back.
constexpr long kLetter = 2;
constexpr long kUpperWord = 1;        // per letter of a word in capitals: plausible, less so
constexpr long kMixedCase = 4;        // per letter of a word whose case goes up after lower
constexpr long kMixedScript = 6;      // per letter of a word of Latin and Cyrillic or Greek
constexpr long kOutsideAlphabet = 4;  // per letter no alphabet with the others has
constexpr long kRare = 2;             // a box, block or rare sign anywhere
constexpr long kRareBesideLetter = 3;
constexpr long kSignInsideWord = 3;
constexpr long kControl = 6;

enum class Script { kNone, kLatin, kGreek, kCyrillic };

Script scriptOf(char32_t c) {
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) return Script::kLatin;
  if (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7 && c != 0x0192) {
    return Script::kLatin;
  }
  if ((c >= 0x0386 && c <= 0x03CE && c != 0x0387) || c == 0x03F4) return Script::kGreek;
  if (c >= 0x0400 && c <= 0x04FF && !(c >= 0x0482 && c <= 0x0489)) return Script::kCyrillic;
  return Script::kNone;
}

bool isLetter(char32_t c) { return scriptOf(c) != Script::kNone; }

// The small letter of a capital, or the letter itself.
char32_t lowerOf(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) return c + 0x20;
  if (c >= 0x0100 && c <= 0x0137) return c | 1;
  if (c >= 0x0139 && c <= 0x0148) return (c & 1) ? c + 1 : c;
  if (c >= 0x014A && c <= 0x0177) return c | 1;
  if (c == 0x0178) return 0x00FF;
  if (c >= 0x0179 && c <= 0x017E) return (c & 1) ? c + 1 : c;
  if (c >= 0x0218 && c <= 0x021B) return c | 1;
  if (c == 0x0386) return 0x03AC;
  if (c >= 0x0388 && c <= 0x038A) return c + 0x25;
  if (c >= 0x0391 && c <= 0x03AB) return c + 0x20;
  if (c >= 0x0400 && c <= 0x040F) return c + 0x50;
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;
  if (c >= 0x0490 && c <= 0x04BF) return c | 1;
  return c;
}

bool isUpper(char32_t c) { return lowerOf(c) != c || c == 0x0130; }

// Marks that sit beside letters in any text: quotes, apostrophes, dashes, the ellipsis.
bool isWordPunctuation(char32_t c) {
  switch (c) {
    case 0x00A0:  // no-break space
    case 0x00AB:
    case 0x00BB:
    case 0x00A1:
    case 0x00BF:
    case 0x00B4:  // the acute accent typed for an apostrophe
    case 0x00B7:
    case 0x2010:
    case 0x2011:
    case 0x2013:
    case 0x2014:
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2022:
    case 0x2026:
    case 0x2039:
    case 0x203A:
      return true;
    default:
      return false;
  }
}

// Signs text holds now and then, though not inside a word.
bool isCommonSign(char32_t c) {
  switch (c) {
    case 0x00A2:
    case 0x00A3:
    case 0x00A5:
    case 0x00A7:
    case 0x00A9:
    case 0x00AE:
    case 0x00B0:
    case 0x20AC:
    case 0x2116:
    case 0x2122:
    case 0x2020:
    case 0x2021:
    case 0x2030:
      return true;
    default:
      return false;
  }
}

// The small letters past ASCII of the languages these encodings are made for. A text's
// letters should nearly all be one language's.
constexpr std::u32string_view kAlphabets[] = {
    U"äöüßé",                              // German
    U"àâæçéèêëîïôœùûüÿ",                   // French
    U"áéíóúñüàèìòç",                       // Spanish, Italian, Catalan
    U"ãõáâàéêíóôúç",                       // Portuguese
    U"æøåéóäöü",                           // Danish, Norwegian, Swedish
    U"áðéíóúýþæö",                         // Icelandic
    U"äöõüšžå",                            // Estonian, Finnish
    U"ąćęłńóśźż",                          // Polish
    U"áčďéěíňóřšťúůýž",                    // Czech
    U"áäčďéíĺľňóôŕšťúýž",                  // Slovak
    U"áéíóöőúüű",                          // Hungarian
    U"čćđšž",                              // Croatian, Slovenian, Bosnian
    U"ăâîșțşţ",                            // Romanian
    U"çë",                                 // Albanian
    U"ĉĝĥĵŝŭ",                             // Esperanto
    U"ċġħżàèìòù",                          // Maltese
    U"çğıöşüâî",                           // Turkish
    U"абвгдежзийклмнопрстуфхцчшщъыьэюяё",  // Russian
    U"абвгґдеєжзиіїйклмнопрстуфхцчшщьюя",  // Ukrainian
    U"абвгдеёжзійклмнопрстуўфхцчшыьэюя",   // Belarusian
    U"абвгдђежзијклљмнњопрстћуфхцчџшѓќѕ",  // Serbian, Macedonian
};

// Scores the characters one at a time, a word at a time.
class Scorer {
 public:
  void add(char32_t c) {
    if (isLetter(c)) {
      word_.push_back(c);
    } else {
      endWord();
    }
    // A character's neighbours decide its score: it is looked at once the next has come.
    if (have_ >= 2) scoreMiddle();
    previous_ = current_;
    current_ = next_;
    next_ = c;
    if (have_ < 2) ++have_;
  }

  long total() {
    add(U' ');
    add(U' ');
    endWord();
    long best = 0;
    std::size_t all = 0;
    for (const auto& [letter, count] : letters_) all += count;
    for (const std::u32string_view alphabet : kAlphabets) {
      std::size_t inIt = 0;
      for (const auto& [letter, count] : letters_) {
        if (alphabet.find(letter) != std::u32string_view::npos) inIt += count;
      }
      best = std::max(best, static_cast<long>(inIt));
    }
    return score_ - kOutsideAlphabet * (static_cast<long>(all) - best);
  }

 private:
  void scoreMiddle() {
    const char32_t c = current_;
    if (c < 0x80 || isLetter(c) || isWordPunctuation(c)) return;
    const bool before = isLetter(previous_);
    const bool after = isLetter(next_);
    if (c <= 0x9F) {
      score_ -= kControl;
    } else if (isCommonSign(c)) {
      if (before && after) score_ -= kSignInsideWord;
    } else {
      score_ -= kRare;
      if (before || after) score_ -= kRareBesideLetter;
    }
  }

  void endWord() {
    if (word_.empty()) return;
    long beyondAscii = 0;
    bool mixedScript = false;
    bool caseRises = false;
    bool allUpper = word_.size() > 1;
    const Script script = scriptOf(word_.front());
    for (std::size_t i = 0; i < word_.size(); ++i) {
      const char32_t c = word_[i];
      if (c >= 0x80) {
        ++beyondAscii;
        ++letters_[lowerOf(c)];
      }
      mixedScript = mixedScript || scriptOf(c) != script;
      if (i > 0 && isUpper(c) && !isUpper(word_[i - 1])) caseRises = true;
      allUpper = allUpper && isUpper(c);
    }
    word_.clear();
    if (beyondAscii == 0) return;
    long perLetter = kLetter;
    if (mixedScript) {
      perLetter -= kMixedScript;
    } else if (caseRises) {
      perLetter -= kMixedCase;
    } else if (allUpper) {
      perLetter -= kUpperWord;
    }
    score_ += perLetter * beyondAscii;
  }

  std::u32string word_;
  std::map<char32_t, std::size_t> letters_;
  long score_ = 0;
  char32_t previous_ = U' ';
  char32_t current_ = U' ';
  char32_t next_ = U' ';
  int have_ = 0;
};

}  // namespace

std::optional<long> plausibilityOf(std::string_view bytes, TextEncoding encoding) {
  std::array<std::optional<char32_t>, 256> table;
  for (int byte = 0; byte < 256; ++byte) {
    table[static_cast<std::size_t>(byte)] = characterOf(encoding, static_cast<unsigned char>(byte));
  }
  Scorer scorer;
  for (const char byte : bytes) {
    const std::optional<char32_t> c = table[static_cast<unsigned char>(byte)];
    if (!c) return std::nullopt;
    scorer.add(*c);
  }
  return scorer.total();
}

}  // namespace sagmax
