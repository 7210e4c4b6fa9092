#include "text/code_page_437.h"

#include <gtest/gtest.h>

#include <string>

#include "text/text_test_support.h"

namespace sagmax {
namespace {

using text_test::allBytes;

// The reference is glibc's IBM437 table: tests/data/text/cp437-as-utf8.txt was made with
//   python3 -c "import sys; sys.stdout.buffer.write(bytes(range(256)))" |
//     iconv -f IBM437 -t UTF-8
TEST(CodePage437, ShowsEveryByteAsIconvDoes) {
  const std::string reference =
      text_test::readBytes(std::string(SAGMAX_TEST_DATA) + "/text/cp437-as-utf8.txt");
  EXPECT_EQ(utf8From437(allBytes()), reference);
}

TEST(CodePage437, EveryByteComesBackFromItsCharacter) {
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t character = unicodeOf437(static_cast<unsigned char>(byte));
    EXPECT_EQ(codePage437Of(character), static_cast<unsigned char>(byte)) << "byte " << byte;
  }
}

TEST(CodePage437, KnowsTheLettersSysopsType) {
  struct Case {
    char32_t character;
    std::optional<unsigned char> byte;
  };
  const Case cases[] = {
      {U'é', 0x82},
      {U'ü', 0x81},
      {U'ñ', 0xA4},
      {U'ß', 0xE1},
      {U'¿', 0xA8},
      {U'¡', 0xAD},
      {U'Ç', 0x80},
      {U'│', 0xB3},
      {U'┌', 0xDA},
      {U'·', 0xFA},
      {U'\u00A0', 0xFF},
      // Not in the code page: the typographic quotes and dashes, and most accented capitals.
      {U'“', std::nullopt},
      {U'—', std::nullopt},
      {U'€', std::nullopt},
      {U'È', std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(codePage437Of(c.character), c.byte) << static_cast<unsigned>(c.character);
  }
}

}  // namespace
}  // namespace sagmax
