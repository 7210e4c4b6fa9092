#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sagmax {

// The signed 16-bit range of every number the program reads: the entry count, and so every
// entry number a pick can produce and every key a run can match.
inline constexpr int kSmallestNumber = -32768;
inline constexpr int kLargestNumber = 32767;

// The value of a run of decimal digits, held at ceiling once past it; nothing when digits is
// empty or holds anything but the digits 0 to 9.
std::optional<long> digitsValue(std::string_view digits, long ceiling);

// The whole-number value of one number item as BASIC's INPUT # converts it (decimal with
// optional fraction and E or D exponent, "&H" hexadecimal, "&O" or "&" octal), rounded to the
// nearest with halves to even; nothing when the result lies outside -32768..32767.
std::optional<std::int16_t> numberItemValue(std::string_view item);

}  // namespace sagmax
