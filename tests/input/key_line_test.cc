/*
 * Runs a table of lines through keyLineNumber and, where a number is wanted, checks that
 * readsAsKey accepts the same line for that number's key.
 */
#include "input/key_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sagmax {
namespace {

TEST(KeyLineTest, NumberIsTheOneWhoseKeyTheTrimmedLineEquals) {
  const struct {
    std::string line;
    // Empty for a line that is no key: 32768 is one past the 16-bit range, and 017 is not how 17
    // is written.
    std::optional<int> want;
  } cases[] = {
      {"17:", 17},
      {"   17:  ", 17},
      {"1:", 1},
      {"0:", 0},
      {"-3:", -3},
      {"32767:", 32767},
      {"-32768:", -32768},
      {"32768:", std::nullopt},
      {"017:", std::nullopt},
      {"-0:", std::nullopt},
      {"+17:", std::nullopt},
      {"17 :", std::nullopt},
      {"\t17:", std::nullopt},
      {"17", std::nullopt},
      {":", std::nullopt},
      {"-:", std::nullopt},
      {"1:7:", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("line \"" + c.line + "\"");
    EXPECT_EQ(keyLineNumber(c.line), c.want);
    // "   17:  " wants 17, so the key rebuilt here is "17:", without the padding; a refused line
    // has no number to build one from.
    if (c.want) {
      EXPECT_TRUE(readsAsKey(c.line, std::to_string(*c.want) + ":"));
    }
  }
}

}  // namespace
}  // namespace sagmax
