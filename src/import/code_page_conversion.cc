#include "import/code_page_conversion.h"

#include "text/ascii_spelling.h"
#include "text/letter_forms.h"

namespace sagmax {
namespace {

// The plain form of a typographic character that a code page lacks.
std::optional<std::string_view> plainFormOf(char32_t c) {
  switch (c) {
    case 0x2018:  // left single quotation mark
    case 0x2019:  // right single quotation mark
    case 0x201A:  // single low-9 quotation mark
    case 0x201B:  // single high-reversed-9 quotation mark
    case 0x2032:  // prime
    case 0x00B4:  // acute accent
      return "'";
    case 0x201C:  // left double quotation mark
    case 0x201D:  // right double quotation mark
    case 0x201E:  // double low-9 quotation mark
    case 0x201F:  // double high-reversed-9 quotation mark
    case 0x2033:  // double prime
    case 0x00AB:  // left-pointing double angle quotation mark
    case 0x00BB:  // right-pointing double angle quotation mark
      return "\"";
    case 0x2010:  // hyphen
    case 0x2011:  // non-breaking hyphen
    case 0x2012:  // figure dash
    case 0x2013:  // en dash
    case 0x2014:  // em dash
    case 0x2015:  // horizontal bar
    case 0x2212:  // minus sign
      return "-";
    case 0x2026:  // horizontal ellipsis
      return "...";
    case 0x2039:  // single left-pointing angle quotation mark
      return "<";
    case 0x203A:  // single right-pointing angle quotation mark
      return ">";
    case 0x2022:  // bullet
      return "*";
    case 0x00A9:  // copyright sign
      return "(c)";
    case 0x00AE:  // registered sign
      return "(R)";
    default:
      return std::nullopt;
  }
}

// The byte of a character when the code page has one that a caller's screen shows as it.
std::optional<char> printableByte(char32_t c, CodePage page) {
  const std::optional<unsigned char> byte = byteOf(page, c);
  if (!byte || *byte < 0x20 || *byte == 0x7F) return std::nullopt;
  return static_cast<char>(*byte);
}

// The byte of a character or of the nearest letter it is built on.
std::optional<char> byteOrBase(char32_t c, CodePage page) {
  for (std::optional<char32_t> letter = c; letter; letter = baseLetterOf(*letter)) {
    if (const std::optional<char> byte = printableByte(*letter, page)) return byte;
  }
  return std::nullopt;
}

const char* scriptOf(char32_t c) {
  struct Range {
    char32_t first;
    char32_t last;
    const char* script;
  };
  static constexpr Range kRanges[] = {
      {0x0000, 0x024F, "Latin"},    {0x0250, 0x02FF, "phonetic letters"},
      {0x0370, 0x03FF, "Greek"},    {0x0400, 0x052F, "Cyrillic"},
      {0x0530, 0x058F, "Armenian"}, {0x0590, 0x05FF, "Hebrew"},
      {0x0600, 0x06FF, "Arabic"},   {0x0750, 0x077F, "Arabic"},
      {0x0900, 0x0DFF, "Indic"},    {0x0E00, 0x0E7F, "Thai"},
      {0x10A0, 0x10FF, "Georgian"}, {0x1100, 0x11FF, "Korean"},
      {0x1C80, 0x1C8F, "Cyrillic"}, {0x1E00, 0x1EFF, "Latin"},
      {0x1F00, 0x1FFF, "Greek"},    {0x2000, 0x2BFF, "symbols"},
      {0x2C60, 0x2C7F, "Latin"},    {0x2DE0, 0x2DFF, "Cyrillic"},
      {0x2E80, 0x2FFF, "Chinese"},  {0x3000, 0x303F, "Chinese punctuation"},
      {0x3040, 0x30FF, "Japanese"}, {0x3400, 0x4DBF, "Chinese"},
      {0x4E00, 0x9FFF, "Chinese"},  {0xA640, 0xA69F, "Cyrillic"},
      {0xA720, 0xA7FF, "Latin"},    {0xAC00, 0xD7AF, "Korean"},
      {0xF900, 0xFAFF, "Chinese"},  {0xFB50, 0xFDFF, "Arabic"},
      {0xFE70, 0xFEFF, "Arabic"},   {0xFF00, 0xFFEF, "full-width forms"},
      {0x1F000, 0x1FAFF, "emoji"},  {0x20000, 0x3FFFF, "Chinese"},
  };
  for (const Range& range : kRanges) {
    if (c >= range.first && c <= range.last) return range.script;
  }
  return "other characters";
}

}  // namespace

ConvertedText toCodePage(std::u32string_view characters, CodePage page) {
  ConvertedText text;
  text.bytes.reserve(characters.size());
  for (const char32_t c : characters) {
    // The code pages' own no-break space (FF) shows as a blank that is no space to a caller's
    // software, so it is never written: a space of any width is a plain one.
    if (isSpaceOfOtherWidth(c)) {
      text.bytes.push_back(' ');
    } else if (const std::optional<char> byte = printableByte(c, page)) {
      text.bytes.push_back(*byte);
    } else if (const std::optional<std::string_view> plain = plainFormOf(c)) {
      text.bytes.append(*plain);
    } else if (const std::optional<std::string_view> esperanto = esperantoSpellingOf(c)) {
      text.bytes.append(*esperanto);
    } else if (const std::optional<char> base = byteOrBase(c, page)) {
      text.bytes.push_back(*base);
    } else if (const std::optional<std::string_view> spelled = asciiSpellingOf(c)) {
      text.bytes.append(*spelled);
    } else {
      if (!text.lacking) text.lacking = c;
    }
  }
  return text;
}

std::string lackingFormText(char32_t character, CodePage page) {
  std::string text = scriptOf(character);
  for (const CodePage other : kCodePages) {
    if (other != page && byteOrBase(character, other)) {
      return text + ": needs --code-page " + std::to_string(static_cast<int>(other));
    }
  }
  return text + ": in none of the code pages";
}

}  // namespace sagmax
