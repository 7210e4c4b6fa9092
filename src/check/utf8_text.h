#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/code_page.h"

namespace sagmax {

// True when text is most likely UTF-8 rather than the board's code page: it holds at least one
// well-formed sequence of two or more bytes and no byte of 80 or above outside one, and it is
// not both rare characters as UTF-8 and letters only in the code page. Text typed in code page
// 437 rarely passes: an accented letter there (82 for e-acute, say) is a lone continuation
// byte, and a line character followed by the right continuation bytes is uncommon, so a single
// malformed byte is taken as proof of the code page. Cyrillic in code page 866 often is
// well-formed UTF-8 ("раз." is E0 A0 A7 2E, a Samaritan letter and a dot), but there it reads
// as letters, while the UTF-8 of Russian shows as line characters.
// Nor is text whose UTF-8 reading holds characters no quote is written in (Samaritan letters),
// nor one that reads as rare characters as UTF-8 and as words in another board's code page.
bool readsAsUtf8(std::string_view text, CodePage page = CodePage::k437);

// The other board code page whose letters, read as words, the text is most likely, when as
// well-formed UTF-8 it is rare characters and in the board's code page no letters: the code
// page the text looks like, as 866 text does on a board checked as 437.
std::optional<CodePage> otherCodePageOf(std::string_view text, CodePage page);

// Bytes from a file as a caller's terminal shows them in a code page, in UTF-8 for the
// operator's terminal, in double quotes and with control bytes written as \xNN: "Caf├⌐" for
// the UTF-8 bytes of "Café" in code page 437.
std::string shownToCallers(std::string_view bytes, CodePage page);

// True when a file's first line begins with the UTF-8 byte-order mark, as Notepad's "UTF-8
// with BOM" saves it; the finding says so in these words.
bool startsWithUtf8Mark(std::string_view firstLine);
inline constexpr char kUtf8MarkFinding[] =
    "the file begins with a UTF-8 byte-order mark (Notepad's \"UTF-8 with BOM\")";

// What to do about a file saved in UTF-8: "save the file in code page 437 (iconv -f UTF-8 -t
// CP437//TRANSLIT)", with this system's way of doing it in the parentheses.
std::string saveInCodePageAdvice(CodePage page);

}  // namespace sagmax
