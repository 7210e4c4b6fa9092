/*
 * Checks both directions of the letter tables. composedLetter joins a base and a combining accent
 * into one letter, baseLetterOf goes from a letter back to the one it is built on, and both give
 * nullopt where there is no such letter.
 */
#include "text/letter_forms.h"

#include <gtest/gtest.h>

namespace sagmax {
namespace {

TEST(LetterForms, ComposesALetterAndItsAccent) {
  EXPECT_EQ(composedLetter(U'e', 0x0301), U'é');
  EXPECT_EQ(composedLetter(U'o', 0x030B), U'ő');
  EXPECT_EQ(composedLetter(U'и', 0x0306), U'й');
  EXPECT_EQ(composedLetter(U'ü', 0x0301), U'ǘ');
  EXPECT_EQ(composedLetter(U'q', 0x0301), std::nullopt);
  // Unicode composes no letter with a stroke; the base is all the table has for those.
  EXPECT_EQ(composedLetter(U'l', 0x0000), std::nullopt);
}

TEST(LetterForms, GivesTheLetterALetterIsBuiltOn) {
  struct Case {
    char32_t letter;
    std::optional<char32_t> base;
  };
  // The base is one step down, so ǘ gives ü and not u.
  const Case cases[] = {
      {U'ł', U'l'},         {U'Ł', U'L'},         {U'ã', U'a'},         {U'ø', U'o'},
      {U'Ø', U'O'},         {U'č', U'c'},         {U'ő', U'o'},         {U'ş', U's'},
      {U'ı', U'i'},         {U'đ', U'd'},         {U'ǘ', U'ü'},         {U'ё', U'е'},
      {U'a', std::nullopt}, {U'ß', std::nullopt}, {U'æ', std::nullopt}, {U'中', std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(baseLetterOf(c.letter), c.base) << static_cast<unsigned>(c.letter);
  }
}

}  // namespace
}  // namespace sagmax
