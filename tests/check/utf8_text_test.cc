#include "check/utf8_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/system_reason.h"

namespace sagmax {
namespace {

TEST(Utf8Text, TellsUtf8FromTheBoardsCodePage) {
  struct Case {
    const char* name;
    std::string bytes;
    CodePage page;
    bool utf8;
  };
  const std::vector<Case> cases{
      {"an accent in UTF-8", "Caf\xC3\xA9", CodePage::k437, true},
      {"an accent in code page 437", "Caf\x82", CodePage::k437, false},
      {"ASCII", "Cafe", CodePage::k437, false},
      // Its three bytes are letters in 437 (Gamma, C cedilla, O diaeresis), but it is the
      // most common character of UTF-8 text.
      {"a UTF-8 apostrophe", "it\xE2\x80\x99s", CodePage::k437, true},
      {"a UTF-8 apostrophe on a Western board", "it\xE2\x80\x99s", CodePage::k850, true},
      {"Chinese in UTF-8", "\xE4\xB8\xAD\xE6\x96\x87", CodePage::k437, true},
      {"Russian in UTF-8 on a Cyrillic board", "\xD1\x80\xD0\xB0\xD0\xB7.", CodePage::k866, true},
      // Well-formed UTF-8 (a Samaritan letter; a CJK ideograph and an arrow), but letters only
      // in code page 866.
      {"a short Russian word in 866", "\xE0\xA0\xA7.", CodePage::k866, false},
      {"a longer one", "\xE6\xA2\xA5\xE2\xAE\xAC.", CodePage::k866, false},
  };
  for (const Case& c : cases) EXPECT_EQ(readsAsUtf8(c.bytes, c.page), c.utf8) << c.name;
}

// Checked as another board's (437), 866 text is still no UTF-8, and where its words tell, the
// check names the code page it looks like.
TEST(Utf8Text, NamesTheCodePageAnotherBoardsTextLooksLike) {
  struct Case {
    const char* name;
    std::string bytes;
    bool utf8;
    std::optional<CodePage> looksLike;
  };
  const std::vector<Case> cases{
      // "раз.": a Samaritan letter as UTF-8, which no quote is written in; "Óáž." in 852 is as
      // likely a word as "раз." in 866.
      {"a Samaritan reading", "\xE0\xA0\xA7.", false, std::nullopt},
      // "ума.": an ideograph as UTF-8, one word of small letters in 866.
      {"a word of small letters in 866", "\xE3\xAC\xA0.", false, CodePage::k866},
      {"Chinese in UTF-8", "\xE4\xB8\xAD\xE6\x96\x87", true, std::nullopt},
      {"an accent in UTF-8", "Caf\xC3\xA9", true, std::nullopt},
      {"an accent in code page 437", "Caf\x82", false, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readsAsUtf8(c.bytes, CodePage::k437), c.utf8) << c.name;
    EXPECT_EQ(otherCodePageOf(c.bytes, CodePage::k437), c.looksLike) << c.name;
  }
}

TEST(Utf8Text, ShowsBytesAsTheCodePagesCallersSeeThem) {
  EXPECT_EQ(shownToCallers("Caf\xC3\xA9", CodePage::k437), "\"Caf\u251C\u2310\"");
  EXPECT_EQ(shownToCallers("\xE0\xA0\xA7.", CodePage::k866), "\"\u0440\u0430\u0437.\"");
  EXPECT_EQ(saveInCodePageAdvice(CodePage::k852),
            "save the file in code page 852 (" + recodingAdviceText(852) + ")");
}

}  // namespace
}  // namespace sagmax
