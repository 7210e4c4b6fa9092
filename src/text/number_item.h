#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sagmax {

// The whole number an item of a number line stands for, the way BASIC's INPUT # reads it:
// sign, digits, point, exponent (E or D), or &H hex and &O / & octal; conversion stops at the
// first character that does not fit, an item that does not start like a number is 0, and a
// fraction rounds to the nearest whole number, halves to even. Empty when the result lies
// outside the signed 16-bit range.
std::optional<std::int16_t> numberItemValue(std::string_view item);

}  // namespace sagmax
