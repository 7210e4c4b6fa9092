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

TEST(Utf8Text, ShowsBytesAsTheCodePagesCallersSeeThem) {
  EXPECT_EQ(shownToCallers("Caf\xC3\xA9", CodePage::k437), "\"Caf\u251C\u2310\"");
  EXPECT_EQ(shownToCallers("\xE0\xA0\xA7.", CodePage::k866), "\"\u0440\u0430\u0437.\"");
  EXPECT_EQ(saveInCodePageAdvice(CodePage::k852),
            "save the file in code page 852 (" + recodingAdviceText(852) + ")");
}

}  // namespace
}  // namespace sagmax
