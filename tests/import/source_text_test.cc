/*
 * Tests readSourceText, which decodes bytes into lines of characters and cleans them of controls,
 * colour codes and overstrikes. The first test reads each case with the default encoding and
 * compares the cleaned lines as UTF-8. The second names an encoding and compares the characters
 * together with the count of undefined bytes. The third turns on ROT13 and pins its place between
 * decoding and composing.
 */
#include "import/source_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/utf8.h"

namespace sagmax {
namespace {

std::string utf8Of(const std::u32string& line) {
  std::string bytes;
  for (const char32_t c : line) appendUtf8(bytes, c);
  return bytes;
}

// Turning the lines back to UTF-8 lets the cases state input and output in the same escaped bytes.
std::vector<std::string> linesOf(const SourceText& text) {
  std::vector<std::string> lines;
  for (const std::u32string& line : text.lines) lines.push_back(utf8Of(line));
  return lines;
}

TEST(SourceText, CleansEachLine) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // A backspace does not simply delete: in w, backspace, underscore the w stays, while in b,
  // backspace, b one b remains. Backspaces past the start of the line do nothing, so ab, three of
  // them and cd give cd. Accents compose one after another: u with CC 88 becomes ü, and that with
  // CC 81 becomes ǘ, which is C7 98.
  const std::vector<Case> cases{
      {"bold overstrike", "b\bbo\bol\bld\bd", {"bold"}},
      {"underline before the letter", "_\bw_\bo_\br_\bd", {"word"}},
      {"underline after the letter", "w\b_o\b_", {"wo"}},
      {"a backspace at the start", "\bx", {"x"}},
      {"tab to one space", "a\tb", {"a b"}},
      {"no-break, em and thin spaces to spaces",
       "a\xC2\xA0"
       "b\xE2\x80\x83"
       "c\xE2\x80\x89"
       "d",
       {"a b c d"}},
      {"a typed underline struck over by as many letters", "____\b\b\b\bLAST word", {"LAST word"}},
      {"more backspaces than letters before them", "ab\b\b\bcd", {"cd"}},
      {"controls dropped",
       "a\x07\x7f"
       "b\xC2\x85"
       "c",
       {"abc"}},
      {"colour codes go whole", "\x1b[37;1mBold tip\x1b[m text\x1b[0;5;31m", {"Bold tip text"}},
      {"a C1 CSI goes whole",
       "a\xC2\x9B"
       "1mb",
       {"ab"}},
      {"OSC to BEL and to ST",
       "\x1b]0;title\x07"
       "a\x1b]8;;http://x\x1b\\b",
       {"ab"}},
      {"two-byte ESC and a character-set choice",
       "\x1b"
       "7a\x1b(Bb\x1b"
       "8",
       {"ab"}},
      {"an ESC at the line's end", "ab\x1b", {"ab"}},
      {"a stray ESC before a space goes alone", "a \x1b por", {"a  por"}},
      {"an attribution in colour codes is seen as one", "\x1b[1m-- Anon\x1b[0m", {"-- Anon"}},
      {"combining accents composed",
       "e\xCC\x81t\xC3\xA9 o\xCC\x8B \xD0\xB8\xCC\x86",
       {"\xC3\xA9t\xC3\xA9 \xC5\x91 \xD0\xB9"}},
      {"two accents on one letter", "u\xCC\x88\xCC\x81", {"\xC7\x98"}},
      {"an accent with no letter of its own dropped", "q\xCC\x81x", {"qx"}},
      {"byte-order mark dropped", "\xEF\xBB\xBFhi", {"hi"}},
      {"zero-width space dropped",
       "a\xE2\x80\x8B"
       "b",
       {"ab"}},
      {"LF, CR LF and lone CR end lines", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"a last line end adds no line", "a\n", {"a"}},
      {"blank lines stay", "a\n\nb\n", {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    const SourceText text = readSourceText(c.bytes);
    EXPECT_EQ(linesOf(text), c.lines) << c.name;
    // Dropped controls such as 07 or C2 85 are well-formed input, so they must not count as
    // undefined.
    EXPECT_EQ(text.undefinedBytes, 0u) << c.name;
  }
}

TEST(SourceText, ReadsEachEncodingAndMarksTheBytesItDoesNotDefine) {
  struct Case {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::vector<std::u32string> lines;
    std::size_t undefined;
  };
  // Short name for the character lists below. The mark takes the bad byte's place, so Caf, E9, a
  // space and ü still make six characters.
  const char32_t u = kUndefinedByte;
  // The pair D83D DE00 gives 10000 + 3D * 400 + 200 = 1F600 in hex, one character. A lone
  // surrogate is two bytes long yet adds 1 to the count.
  const Case cases[] = {
      // Never Latin-1: a byte that is not well-formed UTF-8 is no character at all.
      {"stray bytes in UTF-8",
       "Caf\xE9 \xC3\xBC",
       TextEncoding::kUtf8,
       {{U'C', U'a', U'f', u, U' ', U'ü'}},
       1},
      {"UTF-16LE, CR LF and a pair of surrogates",
       std::string("\x1F\x04\x0D\x00\x0A\x00\x3D\xD8\x00\xDE", 10),
       TextEncoding::kUtf16LittleEndian,
       {U"П", U"😀"},
       0},
      {"UTF-16BE",
       std::string("\x00h\x00\xE9\x00\x0A\x00i", 8),
       TextEncoding::kUtf16BigEndian,
       {U"hé", U"i"},
       0},
      {"a lone surrogate",
       std::string("a\x00\x00\xDC", 4),
       TextEncoding::kUtf16LittleEndian,
       {{U'a', u}},
       1},
      {"CP866", "\x8C\xA8\xE0", TextEncoding::kCp866, {U"Мир"}, 0},
      {"KOI8-R", "\xED\xC9\xD2", TextEncoding::kKoi8R, {U"Мир"}, 0},
      {"Windows-1250", "\x9Cwi\xEAto", TextEncoding::kWindows1250, {U"święto"}, 0},
      {"a byte Windows-1252 does not define",
       "a\x81"
       "b",
       TextEncoding::kWindows1252,
       {{U'a', u, U'b'}},
       1},
  };
  for (const Case& c : cases) {
    const SourceText text = readSourceText(c.bytes, c.encoding);
    EXPECT_EQ(text.lines, c.lines) << c.name;
    EXPECT_EQ(text.undefinedBytes, c.undefined) << c.name;
  }
}

// The order shows in the first case: r turns to e, and e with the accent composes to é. Composed
// first, r would become ŕ, which is no ASCII letter and would not turn. In the second, turning
// single bytes would make 41 04 into 4E 04, the letter ю.
TEST(SourceText, TurnsRot13BackOnTheCharactersBeforeTheyAreComposed) {
  // "Café" with its accent apart, rotated as strfile -x does: the accent goes with the e.
  EXPECT_EQ(readSourceText("Pnsr\xCC\x81", TextEncoding::kUtf8, true).lines,
            std::vector<std::u32string>{U"Café"});
  // In UTF-16 only the ASCII letters turn, not a byte of a Cyrillic letter (с is 41 04).
  EXPECT_EQ(readSourceText(std::string("N\0y\0y\0 \0\x41\x04", 10),
                           TextEncoding::kUtf16LittleEndian, true)
                .lines,
            std::vector<std::u32string>{U"All с"});
}

}  // namespace
}  // namespace sagmax
