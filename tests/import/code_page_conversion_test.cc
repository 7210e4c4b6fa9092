#include "import/code_page_437_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sagmax {
namespace {

TEST(CodePage437Conversion, MapsAndTransliterates) {
  struct Case {
    std::u32string characters;
    std::string bytes;
  };
  const std::vector<Case> cases{
      {U"Caf\u00E9", "Caf\x82"},
      {U"\u00FC\u00F1\u00DF\u00BF\u00A1", "\x81\xA4\xE1\xA8\xAD"},
      {U"\u00C7\u00C9\u00D1\u00E6", "\x80\x90\xA5\x91"},
      {U"\u2502\u250C\u2500\u00B7", "\xB3\xDA\xC4\xFA"},
      {U"\u201CQuote\u201D \u201Elow\u201C", "\"Quote\" \"low\""},
      {U"it\u2019s \u2018so\u2019", "it's 'so'"},
      {U"a\u2013b\u2014c", "a-b-c"},
      {U"wait\u2026", "wait..."},
      {U"no\u00A0break", "no break"},
      {U"thin\u2009space", "thin space"},
      {U"plain ASCII ~!@#", "plain ASCII ~!@#"},
  };
  for (const Case& c : cases) {
    const ConvertedText got = toCodePage437(c.characters);
    EXPECT_EQ(got.bytes, c.bytes);
    EXPECT_EQ(got.unmapped, 0u) << got.bytes;
  }
}

TEST(CodePage437Conversion, MarksWhatTheCodePageLacksAndNeverWritesAControlByte) {
  // A smiley (which code page 437 draws at byte 01), an arrow (at 1A, the DOS end of file), a
  // control character, a Chinese character and an emoji.
  const ConvertedText got = toCodePage437(U"\u263A\u2192\x1B\u4E2D\U0001F600!");
  EXPECT_EQ(got.bytes, std::string(5, '?') + "!");
  EXPECT_EQ(got.unmapped, 5u);
}

}  // namespace
}  // namespace sagmax
