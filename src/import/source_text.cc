#include "import/source_text.h"

#include "import/strfile_index.h"
#include "text/letter_forms.h"
#include "text/utf8.h"

namespace sagmax {
namespace {

constexpr char32_t kBell = 0x07;
constexpr char32_t kBackspace = 0x08;
constexpr char32_t kTab = 0x09;
constexpr char32_t kEscape = 0x1B;
constexpr char32_t kControlSequenceIntroducer = 0x9B;
constexpr char32_t kStringTerminator = 0x9C;
constexpr char32_t kOperatingSystemCommand = 0x9D;
constexpr char32_t kByteOrderMark = 0xFEFF;

// Characters that carry nothing a caller could see: controls (C0, DEL and C1) and the
// zero-width and direction marks that pasted web text brings along.
bool isInvisible(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x00AD || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || c == kByteOrderMark;
}

// Where a control sequence's parameters end: after its final byte (40 to 7E), past the
// parameter and intermediate bytes (20 to 3F) before it.
std::size_t afterControlSequence(const std::u32string& raw, std::size_t at) {
  while (at < raw.size() && raw[at] >= 0x20 && raw[at] <= 0x3F) ++at;
  return at < raw.size() && raw[at] >= 0x40 && raw[at] <= 0x7E ? at + 1 : at;
}

// Where a command string (an OSC, DCS, PM or APC) ends: after the BEL or string terminator
// (ESC \ or 9C) that closes it, or at the line's end.
std::size_t afterCommandString(const std::u32string& raw, std::size_t at) {
  for (; at < raw.size(); ++at) {
    if (raw[at] == kBell || raw[at] == kStringTerminator) return at + 1;
    if (raw[at] == kEscape && at + 1 < raw.size() && raw[at + 1] == U'\\') return at + 2;
  }
  return at;
}

// Where the escape sequence that starts at raw[at] ends: all of it goes, not only its ESC, so
// that colour codes leave no "[1;37m" behind.
std::size_t afterEscape(const std::u32string& raw, std::size_t at) {
  if (raw[at] == kControlSequenceIntroducer) return afterControlSequence(raw, at + 1);
  if (raw[at] == kOperatingSystemCommand) return afterCommandString(raw, at + 1);
  if (at + 1 >= raw.size()) return at + 1;
  const char32_t next = raw[at + 1];
  if (next == U'[') return afterControlSequence(raw, at + 2);
  if (next == U']' || next == U'P' || next == U'^' || next == U'_' || next == U'X') {
    return afterCommandString(raw, at + 2);
  }
  // ESC, intermediate bytes (21 to 2F), a final byte (30 to 7E): ESC ( B, ESC 7 and the like.
  // A space is no intermediate here: after a stray ESC it is the gap between two words, and
  // the letter after it stays.
  std::size_t end = at + 1;
  while (end < raw.size() && raw[end] >= 0x21 && raw[end] <= 0x2F) ++end;
  return end < raw.size() && raw[end] >= 0x30 && raw[end] <= 0x7E ? end + 1 : at + 1;
}

// One line's characters with escape sequences removed, accents composed with their letters and
// overstrikes resolved. Backspaces strike the characters after them over as many before them:
// of each pair, the one that is not an underscore stays (the later when neither is), so
// nroff's bold (X BS X), its underline (_ BS X) and a typed underline ("____", four
// backspaces, "LAST") all become the plain letters.
std::u32string cleanLine(const std::u32string& raw) {
  std::u32string line;
  line.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    const char32_t c = raw[i];
    if (c == kEscape || c == kControlSequenceIntroducer || c == kOperatingSystemCommand) {
      i = afterEscape(raw, i);
    } else if (c == kBackspace) {
      std::size_t strikes = 0;
      while (i + strikes < raw.size() && raw[i + strikes] == kBackspace) ++strikes;
      i += strikes;
      std::size_t struck = 0;
      while (struck < strikes && struck < line.size() && i + struck < raw.size() &&
             raw[i + struck] >= 0x20) {
        ++struck;
      }
      const std::size_t first = line.size() - struck;
      for (std::size_t k = 0; k < struck; ++k) {
        const char32_t over = raw[i + k];
        if (over != U'_') line[first + k] = over;
      }
      i += struck;
    } else {
      // A space of another width is a word's end as much as a space is, so an attribution's
      // mark after one is still seen.
      if (c == kTab || isSpaceOfOtherWidth(c)) {
        line.push_back(U' ');
      } else if (isCombiningMark(c)) {
        // A mark with no letter of its own to make is dropped: the letter loses only its accent.
        if (!line.empty()) {
          if (const std::optional<char32_t> letter = composedLetter(line.back(), c)) {
            line.back() = *letter;
          }
        }
      } else if (!isInvisible(c)) {
        line.push_back(c);
      }
      ++i;
    }
  }
  return line;
}

// One character of a source and how many bytes it takes.
struct Decoded {
  char32_t character = 0;
  std::size_t length = 1;
};

// The UTF-16 code unit at bytes[at], or nothing past the end.
std::optional<char32_t> utf16Unit(std::string_view bytes, std::size_t at, bool littleEndian) {
  if (at + 1 >= bytes.size()) return std::nullopt;
  const auto first = static_cast<unsigned char>(bytes[at]);
  const auto second = static_cast<unsigned char>(bytes[at + 1]);
  return littleEndian ? first | (second << 8) : (first << 8) | second;
}

Decoded decodedAt(std::string_view bytes, std::size_t at, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf8) {
    const Utf8Char c = decodeUtf8(bytes, at);
    if (c.length == 0) return {kUndefinedByte, 1};
    return {c.character, c.length};
  }
  if (encoding == TextEncoding::kUtf16LittleEndian || encoding == TextEncoding::kUtf16BigEndian) {
    const bool little = encoding == TextEncoding::kUtf16LittleEndian;
    const std::optional<char32_t> unit = utf16Unit(bytes, at, little);
    if (!unit) return {kUndefinedByte, bytes.size() - at};
    if (*unit >= 0xD800 && *unit <= 0xDBFF) {
      const std::optional<char32_t> low = utf16Unit(bytes, at + 2, little);
      if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
        return {0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00), 4};
      }
      return {kUndefinedByte, 2};
    }
    if (*unit >= 0xDC00 && *unit <= 0xDFFF) return {kUndefinedByte, 2};
    return {*unit, 2};
  }
  const std::optional<char32_t> c = characterOf(encoding, static_cast<unsigned char>(bytes[at]));
  return {c.value_or(kUndefinedByte), 1};
}

}  // namespace

SourceText readSourceText(std::string_view bytes, TextEncoding encoding, bool rotated) {
  SourceText text;
  std::u32string raw;
  bool lineOpen = false;
  const auto endLine = [&] {
    text.lines.push_back(cleanLine(raw));
    raw.clear();
    lineOpen = false;
  };
  for (std::size_t at = 0; at < bytes.size();) {
    const Decoded decoded = decodedAt(bytes, at, encoding);
    at += decoded.length;
    if (decoded.character == U'\n' || decoded.character == U'\r') {
      endLine();
      if (decoded.character == U'\r' && at < bytes.size()) {
        const Decoded next = decodedAt(bytes, at, encoding);
        if (next.character == U'\n') at += next.length;
      }
      continue;
    }
    lineOpen = true;
    if (decoded.character == kUndefinedByte) ++text.undefinedBytes;
    raw.push_back(rotated ? rotated13(decoded.character) : decoded.character);
  }
  if (lineOpen) endLine();
  return text;
}

std::optional<std::string> whyNotText(std::string_view bytes) {
  if (bytes.starts_with("\x7F"
                        "ELF") ||
      bytes.starts_with("MZ") || bytes.starts_with("\xCF\xFA\xED\xFE") ||
      bytes.starts_with("\xCE\xFA\xED\xFE")) {
    if (bytes.find('\0') != std::string_view::npos) return "an executable";
  }
  if (readStrfileIndex(bytes)) return "a strfile index";
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) {
    return "holds NUL bytes (the first at byte " + std::to_string(nul + 1) + ")";
  }
  return std::nullopt;
}

char32_t rotated13(char32_t c) {
  if (c >= U'a' && c <= U'z') return U'a' + (c - U'a' + 13) % 26;
  if (c >= U'A' && c <= U'Z') return U'A' + (c - U'A' + 13) % 26;
  return c;
}

}  // namespace sagmax
