#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/code_page.h"

namespace sagmax {

// Text in a board's code page, as callers' terminals show it.
struct ConvertedText {
  std::string bytes;
  // The first character that the code page has no form for, not even without its accents;
  // when there is one the text is not fit to store, and bytes are incomplete.
  std::optional<char32_t> lacking;
};

// Converts characters to bytes of a code page with its compiled-in table. A character of the
// code page is its own byte; a letter it lacks becomes the letter it is built on when the
// code page has that (ł is l, ő is o in code page 437); typographic quotes, dashes, the
// ellipsis and the odd spaces of web text become their plain ASCII forms. Nothing below 20 or
// at 7F is ever produced, so no byte of the result ends a line, ends the file or starts a
// control sequence on a caller's screen, and no character becomes a "?".
ConvertedText toCodePage(std::u32string_view characters, CodePage page);

// How the report names a character that a code page lacks: by its script, and the code page
// that has it when one does, as "Cyrillic: needs --code-page 866".
std::string lackingFormText(char32_t character, CodePage page);

}  // namespace sagmax
