#include "text/letter_case.h"

#include <optional>

#include "text/letter_forms.h"

namespace sagmax {
namespace {

// The letter a letter is built on, all its accents and strokes less.
char32_t rootLetterOf(char32_t letter) {
  for (std::optional<char32_t> base = baseLetterOf(letter); base; base = baseLetterOf(*base)) {
    letter = *base;
  }
  return letter;
}

}  // namespace

bool isCapitalLetter(char32_t c) {
  c = rootLetterOf(c);
  return (c >= U'A' && c <= U'Z') || (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) ||
         (c >= 0x0391 && c <= 0x03AB) || (c >= 0x0400 && c <= 0x042F);
}

bool isSmallLetter(char32_t c) {
  c = rootLetterOf(c);
  return (c >= U'a' && c <= U'z') || (c >= 0x00DF && c <= 0x00FF && c != 0x00F7) ||
         (c >= 0x03AC && c <= 0x03CE) || (c >= 0x0430 && c <= 0x045F);
}

}  // namespace sagmax
