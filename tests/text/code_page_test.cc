#include "text/code_page.h"

#include <gtest/gtest.h>

#include <string>

#include "text/text_test_support.h"

namespace sagmax {
namespace {

using text_test::allBytes;

// The references are glibc's tables: tests/data/text/cpNNN-as-utf8.txt was made with
//   python3 -c "import sys; sys.stdout.buffer.write(bytes(range(256)))" |
//     iconv -f IBMNNN -t UTF-8
TEST(CodePage, ShowsEveryByteAsIconvDoes) {
  for (const CodePage page : kCodePages) {
    const std::string number = std::to_string(static_cast<int>(page));
    const std::string reference =
        text_test::readBytes(std::string(SAGMAX_TEST_DATA) + "/text/cp" + number + "-as-utf8.txt");
    EXPECT_EQ(utf8From(page, allBytes()), reference) << number;
  }
}

TEST(CodePage, EveryByteComesBackFromItsCharacter) {
  for (const CodePage page : kCodePages) {
    for (int byte = 0; byte < 256; ++byte) {
      const char32_t character = unicodeOf(page, static_cast<unsigned char>(byte));
      EXPECT_EQ(byteOf(page, character), static_cast<unsigned char>(byte))
          << static_cast<int>(page) << " byte " << byte;
    }
  }
}

// The screens frame a maxim with these bytes whatever the board's code page, so in each they
// must still draw a frame: lines where lines go, a dot where the dot goes.
TEST(CodePage, EveryCodePageDrawsTheScreensFrame) {
  struct Frame {
    unsigned char byte;
    char32_t shows;
  };
  const Frame frame[] = {{0xB3, U'│'}, {0xC4, U'─'}, {0xDA, U'┌'},
                         {0xBF, U'┐'}, {0xC0, U'└'}, {0xD9, U'┘'}};
  for (const CodePage page : kCodePages) {
    for (const Frame& part : frame) {
      EXPECT_EQ(unicodeOf(page, part.byte), part.shows)
          << static_cast<int>(page) << " byte " << static_cast<int>(part.byte);
    }
    // The star's dot: a middle dot, a bullet or the dot above.
    const char32_t dot = unicodeOf(page, 0xFA);
    EXPECT_TRUE(dot == U'·' || dot == U'∙' || dot == U'˙') << static_cast<int>(page);
  }
}

TEST(CodePage, IsNamedByItsNumber) {
  EXPECT_EQ(codePageNamed("866"), CodePage::k866);
  EXPECT_EQ(codePageNamed("437"), CodePage::k437);
  for (const char* wrong : {"", "850 ", "0852", "1252", "cp850"}) {
    EXPECT_FALSE(codePageNamed(wrong)) << wrong;
  }
}

}  // namespace
}  // namespace sagmax
