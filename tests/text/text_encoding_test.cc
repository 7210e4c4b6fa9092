/*
 * Checks the mapping from single bytes to characters and the lookup of encodings by name. The
 * tabled encodings are compared with reference files and the code pages with unicodeOf, while
 * names are tried in several spellings and then taken from nameOf and looked up again. characterOf
 * gives nullopt for a byte without a character, and textEncodingNamed does so for an unknown name.
 */
#include "text/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "text/text_test_support.h"
#include "text/utf8.h"

namespace sagmax {
namespace {

// The references are glibc's tables: tests/data/text/NAME-upper-half-as-utf8.txt was made with
//   python3 -c "import sys; sys.stdout.buffer.write(b''.join(bytes([b]) + b'\n'
//                                                             for b in range(128, 256)))" |
//     iconv -c -f NAME -t UTF-8
// one byte a line, so the line of a byte the encoding does not define is empty.
TEST(TextEncoding, ReadsEveryByteAsIconvDoes) {
  const TextEncoding tabled[] = {TextEncoding::kWindows1250, TextEncoding::kWindows1251,
                                 TextEncoding::kWindows1252, TextEncoding::kIso8859_1,
                                 TextEncoding::kIso8859_2,   TextEncoding::kIso8859_3,
                                 TextEncoding::kIso8859_5,   TextEncoding::kIso8859_15,
                                 TextEncoding::kKoi8R,       TextEncoding::kKoi8U};
  for (const TextEncoding encoding : tabled) {
    std::string name = nameOf(encoding);
    // The reference files have lower-case names; digits and hyphens pass through unchanged.
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const std::string reference = text_test::readBytes(std::string(SAGMAX_TEST_DATA) + "/text/" +
                                                       name + "-upper-half-as-utf8.txt");
    std::string read;
    for (int byte = 0x80; byte < 0x100; ++byte) {
      // A byte with no character adds only the line feed below, so the bytes after it stay on the
      // same lines as in the reference.
      if (const std::optional<char32_t> c = characterOf(encoding, static_cast<unsigned char>(byte)))
        appendUtf8(read, *c);
      read += '\n';
    }
    EXPECT_EQ(read, reference) << name;
    // The reference files start at 0x80, so the lower half is checked here: in these encodings it
    // equals ASCII.
    for (int byte = 0; byte < 0x80; ++byte) {
      EXPECT_EQ(characterOf(encoding, static_cast<unsigned char>(byte)), char32_t(byte)) << name;
    }
  }
}

TEST(TextEncoding, TheBoardCodePagesReadAsTheirOwnTables) {
  for (const CodePage page : kCodePages) {
    const TextEncoding encoding = encodingOf(page);
    // Going to the encoding and back must return the same page, so no two pages can share an
    // encoding.
    EXPECT_EQ(codePageOf(encoding), page);
    for (int byte = 0; byte < 256; ++byte) {
      EXPECT_EQ(characterOf(encoding, static_cast<unsigned char>(byte)),
                unicodeOf(page, static_cast<unsigned char>(byte)));
    }
  }
}

TEST(TextEncoding, IsNamedAsIconvNamesIt) {
  struct Case {
    const char* name;
    std::optional<TextEncoding> encoding;
  };
  // Case does not matter, but the whole name has to match: WINDOWS-12520 and KOI8 only resemble
  // known names. UTF-16 without a stated byte order means big-endian.
  const Case cases[] = {
      {"WINDOWS-1252", TextEncoding::kWindows1252},
      {"windows-1252", TextEncoding::kWindows1252},
      {"cp1252", TextEncoding::kWindows1252},
      {"CP850", TextEncoding::kCp850},
      {"ibm866", TextEncoding::kCp866},
      {"iso-8859-2", TextEncoding::kIso8859_2},
      {"Latin2", TextEncoding::kIso8859_2},
      {"ISO-8859-15", TextEncoding::kIso8859_15},
      {"koi8-r", TextEncoding::kKoi8R},
      {"KOI8-U", TextEncoding::kKoi8U},
      {"utf-8", TextEncoding::kUtf8},
      {"UTF-16LE", TextEncoding::kUtf16LittleEndian},
      {"UTF-16", TextEncoding::kUtf16BigEndian},
      {"ISO-8859-4", std::nullopt},
      {"", std::nullopt},
      {"WINDOWS-12520", std::nullopt},
      {"KOI8", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(textEncodingNamed(c.name), c.encoding) << c.name;
  for (const TextEncoding encoding : kEightBitEncodings) {
    EXPECT_EQ(textEncodingNamed(nameOf(encoding)), encoding) << nameOf(encoding);
    EXPECT_NE(knownEncodingNames().find(nameOf(encoding)), std::string::npos);
  }
}

}  // namespace
}  // namespace sagmax
