#include "text/number_item.h"

#include <cstddef>
#include <string>

namespace sagmax {
namespace {

constexpr std::int64_t kLargest = kLargestNumber;
constexpr std::int64_t kSmallest = kSmallestNumber;
// Exponents and digit counts are held below this, far beyond any value that could still fit
// in 16 bits, so no arithmetic on them can wrap however long the item is.
constexpr std::int64_t kSaturation = 1'000'000'000;

// Reads characters of the item one by one; the end reads as a character that fits nothing.
struct Cursor {
  std::string_view text;
  std::size_t position = 0;

  char peek() const { return position < text.size() ? text[position] : '\0'; }
  bool take(char a, char b = '\0') {
    const char c = peek();
    if (c == '\0' || (c != a && c != b)) return false;
    ++position;
    return true;
  }
};

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

std::optional<std::int16_t> fitted(std::int64_t value) {
  if (value < kSmallest || value > kLargest) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

// "&H", "&O" or a bare "&" has been seen; the value is taken as it stands, without BASIC's
// reading of &H8000 and above as negative, so those overflow.
std::optional<std::int16_t> radixValue(Cursor& cursor, int base) {
  std::int64_t value = 0;
  for (int digit; (digit = digitValue(cursor.peek())) < base; ++cursor.position) {
    // Once past the range the value can only grow, so it is held there instead of wrapping.
    value = std::min(value * base + digit, kLargest + 1);
  }
  return fitted(value);
}

// value = digits x 10^exponent exactly, rounded half to even, with the sign applied after.
std::optional<std::int16_t> decimalValue(Cursor& cursor) {
  const bool negative = cursor.peek() == '-';
  cursor.take('+', '-');
  std::string digits;
  std::int64_t exponent = 0;
  auto takeDigits = [&](bool fraction) {
    for (char c; (c = cursor.peek()) >= '0' && c <= '9'; ++cursor.position) {
      // Leading zeros change nothing but the length of the work.
      if (!(digits.empty() && c == '0')) digits.push_back(c);
      if (fraction) exponent = std::max(exponent - 1, -kSaturation);
    }
  };
  takeDigits(false);
  if (cursor.take('.')) takeDigits(true);
  if (cursor.take('E', 'e') || cursor.take('D', 'd')) {
    const bool negativeExponent = cursor.peek() == '-';
    cursor.take('+', '-');
    std::int64_t written = 0;
    for (char c; (c = cursor.peek()) >= '0' && c <= '9'; ++cursor.position) {
      written = std::min(written * 10 + (c - '0'), kSaturation);
    }
    exponent += negativeExponent ? -written : written;
  }
  if (digits.empty()) return 0;

  // The number of digits before the decimal point once the exponent is applied.
  const std::int64_t count = static_cast<std::int64_t>(digits.size());
  const std::int64_t wholeDigits = std::min(count, kSaturation) + exponent;
  // Six whole digits, the first not zero, are at least 100000: out of range whatever the sign.
  if (wholeDigits > 5) return std::nullopt;
  // Below 0.1 the value rounds to zero.
  if (wholeDigits < 0) return 0;

  auto digitAt = [&](std::int64_t index) {
    return index < count ? digits[static_cast<std::size_t>(index)] - '0' : 0;
  };
  std::int64_t whole = 0;
  for (std::int64_t i = 0; i < wholeDigits; ++i) whole = whole * 10 + digitAt(i);
  const int first = digitAt(wholeDigits);
  bool restNonZero = false;
  for (std::int64_t i = wholeDigits + 1; i < count && !restNonZero; ++i) {
    restNonZero = digitAt(i) != 0;
  }
  if (first > 5 || (first == 5 && (restNonZero || whole % 2 == 1))) ++whole;
  return fitted(negative ? -whole : whole);
}

}  // namespace

std::optional<std::int16_t> numberItemValue(std::string_view item) {
  // Blanks and line ends inside an item do not count, as in BASIC.
  std::string text;
  text.reserve(item.size());
  for (const char c : item) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') text.push_back(c);
  }
  Cursor cursor{text};
  if (cursor.take('&')) {
    if (cursor.take('H', 'h')) return radixValue(cursor, 16);
    cursor.take('O', 'o');
    return radixValue(cursor, 8);
  }
  return decimalValue(cursor);
}

std::optional<long> digitsValue(std::string_view digits, long ceiling) {
  if (digits.empty()) return std::nullopt;
  long value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = std::min(value * 10 + (c - '0'), ceiling);
  }
  return value;
}

}  // namespace sagmax
