#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sagmax {
namespace {

TEST(Utf8, DecodesWellFormedCharacters) {
  struct Case {
    std::string bytes;
    char32_t character;
    std::size_t length;
  };
  const std::vector<Case> cases{
      {"a", U'a', 1},
      {"\xC3\xA9", U'é', 2},
      {"\xE2\x80\x9C", U'“', 3},
      {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"\xC2\x80", 0x80, 2},
      {"\xEF\xBF\xBF", 0xFFFF, 3},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
  };
  for (const Case& c : cases) {
    const Utf8Char got = decodeUtf8(c.bytes + "z", 0);
    EXPECT_EQ(got.character, c.character) << c.bytes;
    EXPECT_EQ(got.length, c.length) << c.bytes;
    std::string again;
    appendUtf8(again, c.character);
    EXPECT_EQ(again, c.bytes);
  }
}

TEST(Utf8, RefusesWhatIsNotUtf8) {
  const std::vector<std::string> cases{
      "\x80",              // a continuation byte alone
      "\xE9t\xE9",         // Latin-1 "été"
      "\xC3",              // cut short at the end
      "\xE2\x80",          // cut short at the end
      "\xC3(",             // a lead byte followed by no continuation
      "\xC0\xAF",          // overlong "/"
      "\xE0\x80\xAF",      // overlong "/"
      "\xF0\x80\x80\xAF",  // overlong "/"
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // past 10FFFF
      "\xFF",
  };
  for (const std::string& bytes : cases) {
    EXPECT_EQ(decodeUtf8(bytes, 0).length, 0u) << testing::PrintToString(bytes);
  }
}

TEST(Utf8, ReadsFromTheGivenPlace) {
  const std::string text = "Caf\xC3\xA9!";
  EXPECT_EQ(decodeUtf8(text, 3).character, U'é');
  EXPECT_EQ(decodeUtf8(text, 4).length, 0u);
  EXPECT_EQ(decodeUtf8(text, 5).character, U'!');
}

}  // namespace
}  // namespace sagmax
