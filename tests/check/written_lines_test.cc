/*
 * Checks which lines seemingKeyNumber reads as a number before a colon.
 */
#include "check/written_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sagmax {
namespace {

TEST(WrittenLinesTest, SeemingKeysAreDigitsBeforeColons) {
  const struct {
    std::string line;
    // Nullopt means the line seems to be no key; a large number still counts as one, so 40000
    // comes back unchanged and 123456789 as 99999.
    std::optional<long> want;
  } cases[] = {
      {"017:", 17},
      {" 17 : ", 17},
      {"+17:", 17},
      {"-4:", -4},
      {"2::", 2},
      {"40000:", 40000},
      {"123456789:", 99999},
      {":", std::nullopt},
      {"::", std::nullopt},
      {"-:", std::nullopt},
      {"1:2", std::nullopt},
      {"Five:", std::nullopt},
      {"1 2:", std::nullopt},
      {"17", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.line + "\"");
    EXPECT_EQ(seemingKeyNumber(c.line), c.want);
  }
}

}  // namespace
}  // namespace sagmax
