#include "import/code_page_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sagmax {
namespace {

TEST(CodePageConversion, MapsAndTransliterates) {
  struct Case {
    CodePage page;
    std::u32string characters;
    std::string bytes;
  };
  const std::vector<Case> cases{
      {CodePage::k437, U"Caf\u00E9", "Caf\x82"},
      {CodePage::k437, U"\u00FC\u00F1\u00DF\u00BF\u00A1", "\x81\xA4\xE1\xA8\xAD"},
      {CodePage::k437, U"\u00C7\u00C9\u00D1\u00E6", "\x80\x90\xA5\x91"},
      {CodePage::k437, U"\u2502\u250C\u2500\u00B7", "\xB3\xDA\xC4\xFA"},
      {CodePage::k437, U"\u201CQuote\u201D \u201Elow\u201C", "\"Quote\" \"low\""},
      {CodePage::k437, U"it\u2019s \u2018so\u2019", "it's 'so'"},
      {CodePage::k437, U"a\u2013b\u2014c", "a-b-c"},
      {CodePage::k437, U"wait\u2026", "wait..."},
      {CodePage::k437, U"no\u00A0break", "no break"},
      {CodePage::k437, U"thin\u2009space", "thin space"},
      {CodePage::k437, U"plain ASCII ~!@#", "plain ASCII ~!@#"},
      // Letters the code page lacks lose only their accent or stroke.
      {CodePage::k437, U"S\u00F8ren wykszta\u0142cenie a\u00E7\u00E3o",
       "Soren wyksztalcenie a\x87"
       "ao"},
      {CodePage::k437, U"\u010D\u0151\u015F\u0141\u00D8\u0111", "cosLOd"},
      // A letter with two accents keeps the one the code page has: u with diaeresis and acute.
      {CodePage::k437, U"\u01D8", "\x81"},
      {CodePage::k850, U"S\u00F8ren \u00E3 \u00A9", "S\x9Bren \xC6 \xB8"},
      {CodePage::k852, U"wykszta\u0142cenie \u0105\u0119 \u0151",
       "wykszta\x88"
       "cenie \xA5\xA9 \x8B"},
      {CodePage::k865, U"\u00F8\u00C6\u00E5", "\x9B\x92\x86"},
      {CodePage::k866, U"\u041C\u0438\u0440 \u0451\u0436", "\x8C\xA8\xE0 \xF1\xA6"},
      // Code page 866 has no Latin accents, but it has their letters.
      {CodePage::k866, U"Caf\u00E9 \u00AB\u00BB", "Cafe \"\""},
      // Letters and signs no code page has, spelled as CLDR spells them in ASCII.
      {CodePage::k437, U"\u20AC5 \u0153uvre c\u0153ur \u0152", "EUR5 oeuvre coeur OE"},
      {CodePage::k850, U"\uFB01n \u0133s 5\u2030 X\u2122", "fin ijs 5%o XTM"},
      {CodePage::k437, U"2\u00D73 \u00F0 \u00DE m\u00B3 \u00B9", "2*3 d TH m3 1"},
      {CodePage::k866, U"\u00DEing", "THing"},
      // Esperanto's own spelling of its letters, never the letter without its circumflex.
      {CodePage::k850, U"sa\u011Da \u0108e\u0125o \u016D", "sagxa Cxehxo ux"},
      // A letter with a stroke is its base letter first, as CLDR's spelling would make it too.
      {CodePage::k852, U"\u0142\u0111", "\x88\xD0"},
      {CodePage::k437, U"\u0142\u0111", "ld"},
  };
  for (const Case& c : cases) {
    const ConvertedText got = toCodePage(c.characters, c.page);
    EXPECT_EQ(got.bytes, c.bytes) << static_cast<int>(c.page);
    EXPECT_FALSE(got.lacking) << got.bytes;
  }
}

TEST(CodePageConversion, NamesWhatTheCodePageLacksAndNeverWritesAQuestionMark) {
  struct Case {
    CodePage page;
    std::u32string characters;
    char32_t lacking;
    std::string reason;
  };
  const std::vector<Case> cases{
      {CodePage::k437, U"\u041C\u0438\u0440!", 0x041C, "Cyrillic: needs --code-page 866"},
      {CodePage::k437, U"ok \u4E2D", 0x4E2D, "Chinese: in none of the code pages"},
      // A smiley, which code page 437 draws at byte 01, and an arrow, at 1A (the DOS end of
      // file): neither byte may be written.
      {CodePage::k437, U"\u263A", 0x263A, "symbols: in none of the code pages"},
      {CodePage::k437, U"a\u2192b", 0x2192, "symbols: in none of the code pages"},
      {CodePage::k437, U"\x1B", 0x1B, "Latin: in none of the code pages"},
      {CodePage::k437, U"\U0001F600", 0x1F600, "emoji: in none of the code pages"},
      // A phonetic letter no code page has and CLDR spells in no ASCII.
      {CodePage::k850, U"\u0283", 0x0283, "phonetic letters: in none of the code pages"},
  };
  for (const Case& c : cases) {
    const ConvertedText got = toCodePage(c.characters, c.page);
    EXPECT_EQ(got.lacking, c.lacking) << got.bytes;
    EXPECT_EQ(got.bytes.find('?'), std::string::npos) << got.bytes;
    EXPECT_EQ(lackingFormText(c.lacking, c.page), c.reason);
  }
}

}  // namespace
}  // namespace sagmax
