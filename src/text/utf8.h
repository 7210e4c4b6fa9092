#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sagmax {

// One character read from UTF-8 text.
struct Utf8Char {
  char32_t character = 0;
  // How many bytes it took; 0 when the bytes there are not well-formed UTF-8 (a stray
  // continuation byte, a sequence cut short, an overlong form, a surrogate, or past 10FFFF).
  std::size_t length = 0;
};

// Reads the character that starts at bytes[at]; at must be inside bytes.
Utf8Char decodeUtf8(std::string_view bytes, std::size_t at);

// Appends a character as UTF-8.
void appendUtf8(std::string& text, char32_t character);

}  // namespace sagmax
