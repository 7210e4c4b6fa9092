#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "text/code_page.h"

namespace sagmax {

// The encodings an import source is read in: Unicode's, the board code pages, and the 8-bit
// encodings of Windows, ISO 8859 and KOI8 that operators' files come in.
enum class TextEncoding {
  kUtf8,
  kUtf16LittleEndian,
  kUtf16BigEndian,
  kCp437,
  kCp850,
  kCp852,
  kCp865,
  kCp866,
  kWindows1250,
  kWindows1251,
  kWindows1252,
  kIso8859_1,
  kIso8859_2,
  kIso8859_3,
  kIso8859_5,
  kIso8859_15,
  kKoi8R,
  kKoi8U,
};

// The 8-bit encodings, in the order they are tried on a file that names none, after the
// board's own code page.
inline constexpr std::array<TextEncoding, 15> kEightBitEncodings{
    TextEncoding::kCp437,       TextEncoding::kCp850,       TextEncoding::kCp852,
    TextEncoding::kCp865,       TextEncoding::kCp866,       TextEncoding::kWindows1252,
    TextEncoding::kWindows1250, TextEncoding::kWindows1251, TextEncoding::kIso8859_1,
    TextEncoding::kIso8859_15,  TextEncoding::kIso8859_2,   TextEncoding::kIso8859_3,
    TextEncoding::kIso8859_5,   TextEncoding::kKoi8R,       TextEncoding::kKoi8U};

// The encoding iconv knows by a name, case ignored: "CP850", "IBM850", "850", "WINDOWS-1252",
// "CP1252", "ISO-8859-2", "LATIN2", "KOI8-R", "UTF-8", "UTF-16" (UTF-16 with a byte-order mark,
// big-endian without one, as iconv reads it), "UTF-16LE".
std::optional<TextEncoding> textEncodingNamed(std::string_view name);

// The name as --from takes it and the report shows it: "CP850", "WINDOWS-1252", "UTF-16LE".
const char* nameOf(TextEncoding encoding);

// Every name of nameOf's, for the cause when --from names none of them.
std::string knownEncodingNames();

// The board code page an encoding is, when it is one.
std::optional<CodePage> codePageOf(TextEncoding encoding);
TextEncoding encodingOf(CodePage page);

bool isEightBit(TextEncoding encoding);

// The character a byte of an 8-bit encoding stands for, as glibc's iconv reads it; nothing for
// a byte the encoding does not define (81 in Windows-1252, say).
std::optional<char32_t> characterOf(TextEncoding encoding, unsigned char byte);

}  // namespace sagmax
