#include "import/code_page_437_conversion.h"

#include <optional>

#include "text/code_page_437.h"

namespace sagmax {
namespace {

// The plain form of a typographic character that the code page lacks or that callers would
// take amiss (the code page's own no-break space, FF, shows as a blank that is no space).
std::optional<std::string_view> plainFormOf(char32_t c) {
  switch (c) {
    case 0x00A0:  // no-break space
    case 0x202F:  // narrow no-break space
    case 0x205F:  // medium mathematical space
    case 0x3000:  // ideographic space
      return " ";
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
    case 0x2122:  // trade mark sign
      return "(tm)";
    default:
      // The other spaces of general punctuation: en, em, thin, hair and the like.
      if (c >= 0x2000 && c <= 0x200A) return " ";
      return std::nullopt;
  }
}

}  // namespace

ConvertedText toCodePage437(std::u32string_view characters) {
  ConvertedText text;
  text.bytes.reserve(characters.size());
  for (const char32_t c : characters) {
    if (const std::optional<std::string_view> plain = plainFormOf(c)) {
      text.bytes.append(*plain);
      continue;
    }
    const std::optional<unsigned char> byte = codePage437Of(c);
    if (byte && *byte >= 0x20 && *byte != 0x7F) {
      text.bytes.push_back(static_cast<char>(*byte));
    } else {
      ++text.unmapped;
      text.bytes.push_back('?');
    }
  }
  return text;
}

}  // namespace sagmax
