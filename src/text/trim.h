#pragma once

#include <string_view>

namespace sagmax {

// Text without leading spaces (byte 20 only; tabs stay).
std::string_view trimLeft(std::string_view text);
// Text without trailing spaces.
std::string_view trimRight(std::string_view text);
// Text without leading and trailing spaces.
std::string_view trim(std::string_view text);

}  // namespace sagmax
