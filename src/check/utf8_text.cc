#include "check/utf8_text.h"

#include <cstddef>

#include "check/check_report.h"
#include "platform/recoding_advice.h"
#include "text/byte_order_mark.h"
#include "text/text_encoding.h"
#include "text/text_plausibility.h"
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

// Characters quotes hold, typed in a UTF-8 editor: those of the code pages' alphabets, the
// scripts of the world's large languages (Hebrew, Arabic, Indic, Thai, Georgian, Korean,
// Chinese, Japanese), symbols and emoji. Past them are scripts no quote is written in, such as
// the Samaritan letters that the 866 letters 80 to AF after E0 read as.
bool isHeldByQuotes(char32_t c) {
  return c < 0x0800 || (c >= 0x0900 && c <= 0x0E7F) || (c >= 0x10A0 && c <= 0x11FF) ||
         (c >= 0x1E00 && c <= 0x2BFF) || (c >= 0x2E80 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Whether each byte of 80 or above is a letter in the code page.
bool lettersIn(std::string_view text, CodePage page) {
  for (const char byte : text) {
    const unsigned char value = static_cast<unsigned char>(byte);
    if (value >= 0x80 && !isLetterOfTheCodePages(unicodeOf(page, value))) return false;
  }
  return true;
}

// How a line's bytes read as UTF-8.
struct Utf8Reading {
  bool wellFormed = true;
  bool multiByte = false;
  // Characters past the common ones of text in the code pages' alphabets.
  bool uncommon = false;
  bool noQuoteHoldsThem = false;
};

Utf8Reading utf8ReadingOf(std::string_view text) {
  Utf8Reading reading;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char next = decodeUtf8(text, at);
    if (next.length == 0) {
      reading.wellFormed = false;
      return reading;
    }
    if (next.length > 1) {
      reading.multiByte = true;
      reading.uncommon = reading.uncommon || !isCommonInUtf8Text(next.character);
      reading.noQuoteHoldsThem = reading.noQuoteHoldsThem || !isHeldByQuotes(next.character);
    }
    at += next.length;
  }
  return reading;
}

}  // namespace

bool readsAsUtf8(std::string_view text, CodePage page) {
  const Utf8Reading reading = utf8ReadingOf(text);
  if (!reading.wellFormed || !reading.multiByte || reading.noQuoteHoldsThem) return false;
  if (!reading.uncommon) return true;
  // Read as UTF-8 the text holds rare characters; it is the code page's when that shows each
  // byte as a letter, and another board's when that shows words of letters.
  return !lettersIn(text, page) && !otherCodePageOf(text, page);
}

std::optional<CodePage> otherCodePageOf(std::string_view text, CodePage page) {
  const Utf8Reading reading = utf8ReadingOf(text);
  if (!reading.wellFormed || !reading.uncommon || lettersIn(text, page)) return std::nullopt;
  // The code page whose letters read most like words: "ума." in code page 866 is one word of
  // small letters, while in 852 it is "ăČá." and as UTF-8 an ideograph.
  // Two as likely ("раз." is "Óáž." in 852) tell nothing.
  std::optional<CodePage> likeliest;
  long best = 0;
  bool tied = false;
  for (const CodePage other : kCodePages) {
    if (other == page || !lettersIn(text, other)) continue;
    const long score = plausibilityOf(text, encodingOf(other)).value_or(0);
    if (score > best) {
      best = score;
      likeliest = other;
      tied = false;
    } else if (score == best && likeliest) {
      tied = true;
    }
  }
  if (tied) return std::nullopt;
  return likeliest;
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
