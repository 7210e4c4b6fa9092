/*
 * Ties each text encoding to its names, its board code page and the characters of its bytes. Names
 * are looked up both ways in kNames, so an encoding needs a row there to be found or shown.
 * characterOf() sends the board code pages to unicodeOf() and reads the other 8-bit encodings from
 * kUpperHalves, whose rows are picked by the enum's own order.
 */
#include "text/text_encoding.h"

#include <cstdint>

namespace sagmax {
namespace {

using UpperHalf = std::array<std::uint16_t, 128>;

// Stands in a table for a byte with no character; characterOf() gives nothing for it.
constexpr std::uint16_t kUndefined = 0xFFFF;

// In the order of the encodings from kWindows1250 on.
constexpr UpperHalf kUpperHalves[] = {
#include "text/eight_bit_tables.inc"
};

struct Names {
  TextEncoding encoding;
  const char* name;
  // Other names iconv takes for it, upper case, or nullptr.
  std::array<const char*, 4> aliases;
};

// Aliases left out of a row are null pointers, which the lookup passes over. A bare "UTF-16" is an
// alias of the big-endian row, so nameOf() shows it as "UTF-16BE".
constexpr Names kNames[] = {
    {TextEncoding::kUtf8, "UTF-8", {"UTF8"}},
    {TextEncoding::kUtf16LittleEndian, "UTF-16LE", {"UTF16LE"}},
    {TextEncoding::kUtf16BigEndian, "UTF-16BE", {"UTF16BE", "UTF-16", "UTF16"}},
    {TextEncoding::kCp437, "CP437", {"IBM437", "437", "CSPC8CODEPAGE437"}},
    {TextEncoding::kCp850, "CP850", {"IBM850", "850"}},
    {TextEncoding::kCp852, "CP852", {"IBM852", "852"}},
    {TextEncoding::kCp865, "CP865", {"IBM865", "865"}},
    {TextEncoding::kCp866, "CP866", {"IBM866", "866"}},
    {TextEncoding::kWindows1250, "WINDOWS-1250", {"CP1250", "MS-EE"}},
    {TextEncoding::kWindows1251, "WINDOWS-1251", {"CP1251", "MS-CYRL"}},
    {TextEncoding::kWindows1252, "WINDOWS-1252", {"CP1252", "MS-ANSI"}},
    {TextEncoding::kIso8859_1, "ISO-8859-1", {"ISO8859-1", "ISO_8859-1", "LATIN1", "L1"}},
    {TextEncoding::kIso8859_2, "ISO-8859-2", {"ISO8859-2", "ISO_8859-2", "LATIN2", "L2"}},
    {TextEncoding::kIso8859_3, "ISO-8859-3", {"ISO8859-3", "ISO_8859-3", "LATIN3", "L3"}},
    {TextEncoding::kIso8859_5, "ISO-8859-5", {"ISO8859-5", "ISO_8859-5", "CYRILLIC"}},
    {TextEncoding::kIso8859_15, "ISO-8859-15", {"ISO8859-15", "ISO_8859-15", "LATIN-9", "LATIN9"}},
    {TextEncoding::kKoi8R, "KOI8-R", {"KOI8R"}},
    {TextEncoding::kKoi8U, "KOI8-U", {"KOI8U"}},
};

// Only given is raised to capitals, so "latin1" matches "LATIN1", but a table name written in
// small letters would never match.
bool sameIgnoringCase(std::string_view given, std::string_view upper) {
  if (given.size() != upper.size()) return false;
  for (std::size_t i = 0; i < given.size(); ++i) {
    const char c =
        given[i] >= 'a' && given[i] <= 'z' ? static_cast<char>(given[i] - 'a' + 'A') : given[i];
    if (c != upper[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<TextEncoding> textEncodingNamed(std::string_view name) {
  for (const Names& names : kNames) {
    if (sameIgnoringCase(name, names.name)) return names.encoding;
    for (const char* alias : names.aliases) {
      if (alias != nullptr && sameIgnoringCase(name, alias)) return names.encoding;
    }
  }
  return std::nullopt;
}

const char* nameOf(TextEncoding encoding) {
  for (const Names& names : kNames) {
    if (names.encoding == encoding) return names.name;
  }
  return "";
}

std::string knownEncodingNames() {
  std::string text;
  for (const Names& names : kNames) {
    if (!text.empty()) text += ", ";
    text += names.name;
  }
  return text + " (or UTF-16, with its byte-order mark)";
}

std::optional<CodePage> codePageOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kCp437:
      return CodePage::k437;
    case TextEncoding::kCp850:
      return CodePage::k850;
    case TextEncoding::kCp852:
      return CodePage::k852;
    case TextEncoding::kCp865:
      return CodePage::k865;
    case TextEncoding::kCp866:
      return CodePage::k866;
    default:
      return std::nullopt;
  }
}

TextEncoding encodingOf(CodePage page) {
  switch (page) {
    case CodePage::k437:
      return TextEncoding::kCp437;
    case CodePage::k850:
      return TextEncoding::kCp850;
    case CodePage::k852:
      return TextEncoding::kCp852;
    case CodePage::k865:
      return TextEncoding::kCp865;
    case CodePage::k866:
      return TextEncoding::kCp866;
  }
  // A page outside the cases above is taken as CP437.
  return TextEncoding::kCp437;
}

bool isEightBit(TextEncoding encoding) {
  return encoding != TextEncoding::kUtf8 && encoding != TextEncoding::kUtf16LittleEndian &&
         encoding != TextEncoding::kUtf16BigEndian;
}

std::optional<char32_t> characterOf(TextEncoding encoding, unsigned char byte) {
  // The board code pages must go first: they stand before kWindows1250 in the enum, so the
  // subtraction below would wrap for them.
  if (const std::optional<CodePage> page = codePageOf(encoding)) return unicodeOf(*page, byte);
  if (byte < 0x80) return byte;
  // From 80 up, a single byte of UTF-8 or UTF-16 is no character by itself, and these encodings
  // have no row either.
  if (!isEightBit(encoding)) return std::nullopt;
  const auto table =
      static_cast<std::size_t>(encoding) - static_cast<std::size_t>(TextEncoding::kWindows1250);
  // Windows-1252 is two places after kWindows1250, so its byte E9 is read from row 2, entry 69 hex
  // (105). The rows follow the enum, not kEightBitEncodings, which puts Windows-1252 before
  // Windows-1250.
  const std::uint16_t character = kUpperHalves[table][byte - 0x80];
  if (character == kUndefined) return std::nullopt;
  return character;
}

}  // namespace sagmax
