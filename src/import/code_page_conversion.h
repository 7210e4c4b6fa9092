#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sagmax {

// Text in code page 437, as callers' terminals show it.
struct ConvertedText {
  std::string bytes;
  // How many characters the code page has no form for; each became a "?".
  std::size_t unmapped = 0;
};

// Converts characters to code-page-437 bytes with the one compiled-in table: accents, box
// characters and the rest map to their own byte; typographic quotes, dashes, the ellipsis and
// the odd spaces of web text become their plain ASCII forms first. Nothing below 20 or at 7F
// is ever produced, so no byte of the result ends a line, ends the file or starts a control
// sequence on a caller's screen.
ConvertedText toCodePage437(std::u32string_view characters);

}  // namespace sagmax
