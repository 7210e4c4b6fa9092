/*
 * Finds ASCII spellings of single characters in two constant tables, by binary search in the first
 * and row by row in the short Esperanto one. The views returned point at static text, so they stay
 * valid for the whole run.
 */
#include "text/ascii_spelling.h"

#include <algorithm>
#include <iterator>

namespace sagmax {
namespace {

struct AsciiSpelling {
  char32_t character;
  std::string_view spelling;
};

// Sorted by character.
constexpr AsciiSpelling kAsciiSpellings[] = {
#include "text/ascii_spellings_table.inc"
};

constexpr AsciiSpelling kEsperantoSpellings[] = {
    {0x0108, "Cx"}, {0x0109, "cx"}, {0x011C, "Gx"}, {0x011D, "gx"}, {0x0124, "Hx"}, {0x0125, "hx"},
    {0x0134, "Jx"}, {0x0135, "jx"}, {0x015C, "Sx"}, {0x015D, "sx"}, {0x016C, "Ux"}, {0x016D, "ux"},
};

}  // namespace

std::optional<std::string_view> asciiSpellingOf(char32_t c) {
  const auto found =
      std::lower_bound(std::begin(kAsciiSpellings), std::end(kAsciiSpellings), c,
                       [](const AsciiSpelling& row, char32_t key) { return row.character < key; });
  // lower_bound() stops at the first row not below c, which for an absent character is the next
  // larger one or the end; the end must be ruled out before the row is read.
  if (found == std::end(kAsciiSpellings) || found->character != c) return std::nullopt;
  return found->spelling;
}

std::optional<std::string_view> esperantoSpellingOf(char32_t c) {
  for (const AsciiSpelling& row : kEsperantoSpellings) {
    if (row.character == c) return row.spelling;
  }
  return std::nullopt;
}

}  // namespace sagmax
