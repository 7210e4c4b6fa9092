#include "text/number_item.h"

#include <cctype>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>

namespace sagmax {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits of the given base; stops at the first that does not fit. Saturates far above the
// 16-bit range, so a long run of digits cannot wrap around.
double radixValue(std::string_view digits, int base) {
  double value = 0;
  for (char c : digits) {
    const int lower = std::tolower(static_cast<unsigned char>(c));
    int digit;
    if (isDigit(c)) {
      digit = c - '0';
    } else if (base == 16 && lower >= 'a' && lower <= 'f') {
      digit = lower - 'a' + 10;
    } else {
      break;
    }
    if (digit >= base) break;
    value = std::min(value * base + digit, 1e9);
  }
  return value;
}

double decimalValue(std::string_view text) {
  // Copy the part that forms a number into a form strtod reads the same on every locale.
  std::string number;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) number += text[at++];
  bool anyDigit = false;
  while (at < text.size() && isDigit(text[at])) {
    number += text[at++];
    anyDigit = true;
  }
  if (at < text.size() && text[at] == '.') {
    number += text[at++];
    while (at < text.size() && isDigit(text[at])) {
      number += text[at++];
      anyDigit = true;
    }
  }
  if (!anyDigit) return 0;
  if (at < text.size() && std::strchr("EeDd", text[at]) != nullptr) {
    std::string exponent = "e";
    std::size_t next = at + 1;
    if (next < text.size() && (text[next] == '+' || text[next] == '-')) exponent += text[next++];
    bool exponentDigit = false;
    while (next < text.size() && isDigit(text[next])) {
      exponent += text[next++];
      exponentDigit = true;
    }
    // "1E" or "1E+" is just 1: the exponent stops before it starts.
    if (exponentDigit) number += exponent;
  }
  errno = 0;
  const double value = std::strtod(number.c_str(), nullptr);
  return value;
}

}  // namespace

std::optional<std::int16_t> numberItemValue(std::string_view item) {
  // Spaces, tabs and line-end bytes inside an item do not count.
  std::string text;
  text.reserve(item.size());
  for (char c : item) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') text += c;
  }

  double value;
  if (!text.empty() && text[0] == '&') {
    const std::string_view rest = std::string_view(text).substr(1);
    if (!rest.empty() && (rest[0] == 'H' || rest[0] == 'h')) {
      value = radixValue(rest.substr(1), 16);
    } else if (!rest.empty() && (rest[0] == 'O' || rest[0] == 'o')) {
      value = radixValue(rest.substr(1), 8);
    } else {
      value = radixValue(rest, 8);
    }
  } else {
    value = decimalValue(text);
  }

  if (!std::isfinite(value)) return std::nullopt;
  // nearbyint rounds halves to even in the default rounding mode.
  const double whole = std::nearbyint(value);
  if (whole < -32768.0 || whole > 32767.0) return std::nullopt;
  return static_cast<std::int16_t>(whole);
}

}  // namespace sagmax
