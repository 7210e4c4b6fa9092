#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sagmax {

// The DOS code pages a board's callers may see text in, by number. Each keeps ASCII below 80
// and the line characters the screens are framed with.
enum class CodePage { k437 = 437, k850 = 850, k852 = 852, k865 = 865, k866 = 866 };

inline constexpr std::array<CodePage, 5> kCodePages{CodePage::k437, CodePage::k850, CodePage::k852,
                                                    CodePage::k865, CodePage::k866};

// The code page of a number as the operator writes it ("852"), when it is one of these.
std::optional<CodePage> codePageNamed(std::string_view number);

// The character a byte shows as on a caller's terminal; bytes below 80 are ASCII, control
// bytes included, as iconv's IBMnnn tables have them.
char32_t unicodeOf(CodePage page, unsigned char byte);

// The byte that shows a character, when the code page has one.
std::optional<unsigned char> byteOf(CodePage page, char32_t character);

// Bytes as UTF-8, so that a UTF-8 terminal shows what a caller's terminal shows.
std::string utf8From(CodePage page, std::string_view bytes);

}  // namespace sagmax
