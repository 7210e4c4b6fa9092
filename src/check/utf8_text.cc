#include "check/utf8_text.h"

#include <cstddef>

#include "check/check_report.h"
#include "platform/recoding_advice.h"
#include "text/byte_order_mark.h"
#include "text/utf8.h"

namespace sagmax {

namespace {

// A letter of the alphabets the code pages hold: Latin past ASCII, Greek and Cyrillic.
bool isLetterOfTheCodePages(char32_t c) {
  return (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) ||
         (c >= 0x0370 && c <= 0x04FF) || c == 0x00B5;
}

// A character that text in one of those alphabets, typed in a UTF-8 editor, commonly holds:
// its letters, Latin-1's signs, and the typographic quotes, dashes and currency signs.
bool isCommonInUtf8Text(char32_t c) {
  return (c >= 0x00A0 && c <= 0x052F) || (c >= 0x1E00 && c <= 0x1EFF) ||
         (c >= 0x2000 && c <= 0x206F) || (c >= 0x20A0 && c <= 0x20CF) ||
         (c >= 0x2100 && c <= 0x214F);
}

}  // namespace

bool readsAsUtf8(std::string_view text, CodePage page) {
  bool multiByte = false;
  bool uncommon = false;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char next = decodeUtf8(text, at);
    if (next.length == 0) return false;
    multiByte = multiByte || next.length > 1;
    uncommon = uncommon || (next.length > 1 && !isCommonInUtf8Text(next.character));
    at += next.length;
  }
  if (!multiByte) return false;
  if (!uncommon) return true;
  // Read as UTF-8 the text holds rare characters; it is the code page's when that shows each
  // byte as a letter.
  for (const char byte : text) {
    const unsigned char value = static_cast<unsigned char>(byte);
    if (value >= 0x80 && !isLetterOfTheCodePages(unicodeOf(page, value))) return true;
  }
  return false;
}

std::string shownToCallers(std::string_view bytes, CodePage page) {
  return quotedText(utf8From(page, bytes));
}

bool startsWithUtf8Mark(std::string_view firstLine) {
  return byteOrderMarkOf(firstLine).encoding == MarkedEncoding::kUtf8;
}

std::string saveInCodePageAdvice(CodePage page) {
  const int number = static_cast<int>(page);
  return "save the file in code page " + std::to_string(number) + " (" + recodingAdvice(number) +
         ")";
}

}  // namespace sagmax
