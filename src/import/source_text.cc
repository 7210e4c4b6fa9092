#include "import/source_text.h"

#include "text/utf8.h"

namespace sagmax {
namespace {

constexpr char32_t kBackspace = 0x08;
constexpr char32_t kTab = 0x09;
constexpr char32_t kByteOrderMark = 0xFEFF;

// The spaces of other widths that web text brings (no-break, em, thin and the like): each is a
// word's end as much as a space is, so an attribution's mark after them is still seen.
bool isOtherSpace(char32_t c) {
  return c == 0x00A0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Characters that carry nothing a caller could see: controls (C0, DEL and C1), combining
// accents laid over the letter before them (which the code page has no way to show apart), and
// the zero-width and direction marks that pasted web text brings along.
bool isInvisible(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x0300 && c <= 0x036F) || c == 0x00AD ||
         (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2064) || c == kByteOrderMark;
}

// One line's characters with overstrikes resolved: of a character, a backspace and another,
// the one that is not an underscore stays (the second when neither is).
std::u32string cleanLine(const std::u32string& raw) {
  std::u32string line;
  line.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char32_t c = raw[i];
    if (c == kBackspace) {
      if (!line.empty() && i + 1 < raw.size() && raw[i + 1] != kBackspace) {
        const char32_t struck = raw[i + 1];
        if (struck == U'_') {
          // The underline goes under the letter already there.
        } else {
          line.back() = struck;
        }
        ++i;
      }
      continue;
    }
    if (c == kTab || isOtherSpace(c)) {
      line.push_back(U' ');
    } else if (!isInvisible(c)) {
      line.push_back(c);
    }
  }
  return line;
}

}  // namespace

SourceText readSourceText(std::string_view bytes) {
  SourceText text;
  std::u32string raw;
  bool lineOpen = false;
  const auto endLine = [&] {
    text.lines.push_back(cleanLine(raw));
    raw.clear();
    lineOpen = false;
  };
  for (std::size_t at = 0; at < bytes.size();) {
    const char byte = bytes[at];
    if (byte == '\n' || byte == '\r') {
      endLine();
      at += (byte == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ? 2 : 1;
      continue;
    }
    lineOpen = true;
    const Utf8Char decoded = decodeUtf8(bytes, at);
    if (decoded.length == 0) {
      ++text.latin1Bytes;
      raw.push_back(static_cast<unsigned char>(byte));
      ++at;
    } else {
      raw.push_back(decoded.character);
      at += decoded.length;
    }
  }
  if (lineOpen) endLine();
  return text;
}

}  // namespace sagmax
