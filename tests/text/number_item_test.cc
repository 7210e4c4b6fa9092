/*
 * Fixes how the text of one number becomes a 16-bit integer, in tables run through expectValues.
 * The leading part that fits a number is used, 0 stands for no number at all, halves round to
 * even, and a result outside -32768 to 32767 gives nullopt. Some inputs are longer than a double
 * or a 64-bit integer can hold, so the arithmetic must not lose digits or wrap. digitsValue is
 * checked separately, as it is stricter about characters and has a ceiling instead of an overflow.
 */
#include "text/number_item.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sagmax {
namespace {

struct Case {
  std::string item;
  std::optional<std::int16_t> want;
};

void expectValues(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE("item \"" + c.item.substr(0, 60) + "\"");
    EXPECT_EQ(numberItemValue(c.item), c.want);
  }
}

// No value means out of range and nothing else; text that is no number gives 0.
constexpr std::nullopt_t kOverflow = std::nullopt;

// 18446744073709551617 is 2^64 + 1 and would come out as 1 if it wrapped in 64 bits.
TEST(NumberItem, Decimal) {
  expectValues({
      {"0", 0},
      {"17", 17},
      {"+17", 17},
      {"-17", -17},
      {"-0", 0},
      {"32767", 32767},
      {"-32768", -32768},
      {"32768", kOverflow},
      {"-32769", kOverflow},
      {"40000", kOverflow},
      {"000000000000000000000000000000000000000032767", 32767},
      {"18446744073709551617", kOverflow},
      {"12.", 12},
      {".5e1", 5},
      {"1.25", 1},
  });
}

TEST(NumberItem, RoundsToNearestHalvesToEven) {
  expectValues({
      {"2.5", 2},
      {"3.5", 4},
      {"-2.5", -2},
      {"-3.5", -4},
      {"0.5", 0},
      {"-0.5", 0},
      {"1.5", 2},
      {"0.51", 1},
      {"2.49999", 2},
      // Past what a double holds: only exact arithmetic sees the digit that tips the rounding.
      {"2.50000000000000000000000001", 3},
      {"0.50000000000000000000000000000000000000000000000001", 1},
      {"32767.4999", 32767},
      {"32767.49999999999999999999999999", 32767},
      {"32767.5", kOverflow},
      {"-32768.5", -32768},
      {"-32767.5", -32768},
      {"-32768.50000000000000000001", kOverflow},
      {"0." + std::string(400, '0') + "1", 0},
      {".0999", 0},
  });
}

// The exponent applies before the range check: 327670000E-4 is 32767, although its digits alone
// would overflow.
TEST(NumberItem, Exponents) {
  expectValues({
      {"1E3", 1000},
      {"1e3", 1000},
      {"1D3", 1000},
      {"1d3", 1000},
      {"1E+3", 1000},
      {"15E-1", 2},
      {"25D-1", 2},
      {"100E-2", 1},
      {"3.2767E4", 32767},
      {"3.27675E4", kOverflow},
      {"327670000E-4", 32767},
      {"1E5", kOverflow},
      {"1E400", kOverflow},
      {"0E400", 0},
      {"1E-400", 0},
      {"1" + std::string(400, '0') + "E-400", 1},
      // A naive exponent would wrap round to 0 and read 1.
      {"1E18446744073709551616", kOverflow},
      {"1E-18446744073709551616", 0},
      // An exponent letter without digits ends the number there.
      {"12E", 12},
      {"12E-", 12},
      {"12Ex", 12},
  });
}

// A sign is not accepted before &, so "-&H10" gives 0. In "&178" the 8 is no octal digit, which
// leaves octal 17, or 15.
TEST(NumberItem, HexadecimalAndOctal) {
  expectValues({
      {"&H1F", 31},
      {"&h1f", 31},
      {"&H7FFF", 32767},
      {"&H8000", kOverflow},
      {"&HFFFF", kOverflow},
      {"&H0000000000000000000000000001", 1},
      // A value kept in 64 bits would wrap back to 1 here.
      {"&H10000000000000001", kOverflow},
      {"&H", 0},
      {"&HG", 0},
      {"&H1G2", 1},
      {"&O17", 15},
      {"&o17", 15},
      {"&17", 15},
      {"&77777", 32767},
      {"&100000", kOverflow},
      {"&O8", 0},
      {"&178", 15},
      {"&", 0},
      {"-&H10", 0},
  });
}

TEST(NumberItem, StopsAtTheFirstCharacterThatDoesNotFit) {
  expectValues({
      {"", 0},
      {"apples", 0},
      {"-", 0},
      {"+", 0},
      {".", 0},
      {"--5", 0},
      {"E5", 0},
      {"12abc", 12},
      {"1.5.5", 2},
      {"7,8", 7},
      {"4-5", 4},
  });
}

TEST(NumberItem, BlanksAndLineEndsInsideAreIgnored) {
  expectValues({
      {"1\t2", 12},
      {" 1 2 ", 12},
      {"1\r\n2", 12},
      {"- 2 . 5", -2},
      {"&\tH 1F", 31},
      {"1 E 3", 1000},
  });
}

// Values above the ceiling are held at it, so 100000 gives 99999. A blank gives nullopt here,
// where numberItemValue would skip it.
TEST(DigitsValue, DigitsOnlyHeldAtTheCeiling) {
  const struct {
    const char* digits;
    std::optional<long> want;
  } cases[] = {
      {"0", 0},
      {"017", 17},
      {"32767", 32767},
      {"99999", 99999},
      {"100000", 99999},
      {"9999999999999999999999", 99999},
      {"", std::nullopt},
      {"1 2", std::nullopt},
      {"-1", std::nullopt},
      {"12a", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(digitsValue(c.digits, 99999), c.want) << c.digits;
}

}  // namespace
}  // namespace sagmax
