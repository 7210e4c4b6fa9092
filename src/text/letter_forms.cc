/*
 * Takes accented letters apart and puts them together from one table. baseLetterOf() can search it
 * by halves because the rows are sorted by letter; composedLetter() looks for a base and a mark,
 * which that order does not help, so it walks the rows.
 */
#include "text/letter_forms.h"

#include <algorithm>
#include <iterator>

namespace sagmax {
namespace {

struct LetterForm {
  char32_t letter;
  char32_t base;
  char32_t mark;
  // When false, composedLetter() passes over the row, while baseLetterOf() still uses it.
  bool composes;
};

// Sorted by letter.
constexpr LetterForm kLetterForms[] = {
#include "text/letter_forms_table.inc"
};

}  // namespace

bool isCombiningMark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F);
}

bool isSpaceOfOtherWidth(char32_t c) {
  return c == 0x00A0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::optional<char32_t> composedLetter(char32_t base, char32_t mark) {
  for (const LetterForm& form : kLetterForms) {
    if (form.composes && form.base == base && form.mark == mark) return form.letter;
  }
  return std::nullopt;
}

std::optional<char32_t> baseLetterOf(char32_t letter) {
  const auto found =
      std::lower_bound(std::begin(kLetterForms), std::end(kLetterForms), letter,
                       [](const LetterForm& form, char32_t c) { return form.letter < c; });
  // The search stops at the first row not below letter, which may belong to a later one.
  if (found == std::end(kLetterForms) || found->letter != letter) return std::nullopt;
  return found->base;
}

}  // namespace sagmax
