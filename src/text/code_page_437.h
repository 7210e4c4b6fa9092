#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sagmax {

// The character a code-page-437 byte shows as on a caller's terminal. Bytes below 80 are ASCII,
// control bytes included, as IBM437 in iconv has them.
char32_t unicodeOf437(unsigned char byte);

// The code-page-437 byte that shows a character, when the code page has one.
std::optional<unsigned char> codePage437Of(char32_t character);

// Code-page-437 bytes as UTF-8, so that a UTF-8 terminal shows what a caller's terminal shows.
std::string utf8From437(std::string_view bytes);

}  // namespace sagmax
