#include "preview/bitmap_font.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "text/code_page.h"

namespace sagmax {
namespace {

bool anyLit(const BitmapFont& font, char32_t character) {
  for (int y = 0; y < font.height(); ++y) {
    for (int x = 0; x < font.width(); ++x) {
      if (font.lit(character, x, y)) return true;
    }
  }
  return false;
}

TEST(BitmapFont, TextSizesHaveTheirCellsAndComeFromTheEightWideGlyphs) {
  struct Case {
    int size, width, height, base;
  };
  const std::vector<Case> cases{
      {0, 8, 8, 0}, {1, 7, 8, 0}, {2, 8, 14, 2}, {3, 7, 14, 2}, {4, 16, 14, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("size " + std::to_string(c.size));
    const BitmapFont font = BitmapFont::ofTextSize(c.size);
    const BitmapFont base = BitmapFont::ofTextSize(c.base);
    EXPECT_EQ(font.width(), c.width);
    EXPECT_EQ(font.height(), c.height);
    for (int byte = 0; byte < 256; ++byte) {
      const char32_t character = unicodeOf(CodePage::k437, static_cast<unsigned char>(byte));
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
          // Seven wide drops the eighth column; sixteen wide doubles each.
          const int from = c.width == 16 ? x / 2 : x;
          ASSERT_EQ(font.lit(character, x, y), base.lit(character, from, y))
              << "byte " << byte << " pixel " << x << ", " << y;
        }
      }
    }
  }
}

TEST(BitmapFont, EveryPrintableCharacterOfTheCodePageHasAGlyph) {
  // Space and the no-break space are the only blank ones; the six the console fonts lack are
  // among those checked (20A7, 2310, 221E, 2229, 2261, 207F).
  for (const BitmapFont& font : {BitmapFont::graphics(), BitmapFont::ofTextSize(2)}) {
    for (int byte = 0x21; byte < 0xFF; ++byte) {
      if (byte == 0x7F) continue;
      EXPECT_TRUE(anyLit(font, unicodeOf(CodePage::k437, static_cast<unsigned char>(byte))))
          << "byte " << byte << " in the " << font.height() << "-row font";
    }
    EXPECT_FALSE(anyLit(font, U' '));
  }
}

std::vector<bool> pixels(const BitmapFont& font, char32_t character) {
  std::vector<bool> lit;
  for (int y = 0; y < font.height(); ++y) {
    for (int x = 0; x < font.width(); ++x) lit.push_back(font.lit(character, x, y));
  }
  return lit;
}

TEST(BitmapFont, EachCharacterOfTheCodePageHasAGlyphOfItsOwn) {
  // One glyph standing in for two characters (a double box line drawn as a single one, Omega
  // as a box corner) shows a caller's text as other text. Only the two blanks share.
  for (const BitmapFont& font : {BitmapFont::graphics(), BitmapFont::ofTextSize(2)}) {
    std::map<std::vector<bool>, int> byteOfGlyph;
    for (int byte = 0x01; byte <= 0xFE; ++byte) {
      if (byte == 0x20) continue;
      const std::vector<bool> glyph =
          pixels(font, unicodeOf(CodePage::k437, static_cast<unsigned char>(byte)));
      const auto [at, added] = byteOfGlyph.emplace(glyph, byte);
      EXPECT_TRUE(added) << "bytes " << at->second << " and " << byte << " in the " << font.height()
                         << "-row font";
    }
  }
}

TEST(BitmapFont, LineCharactersReachTheCellsEdges) {
  // A horizontal line meets its neighbours: lit across the whole cell in some row, in every
  // width, the seven-wide sizes included.
  for (int size = 0; size <= 4; ++size) {
    const BitmapFont font = BitmapFont::ofTextSize(size);
    bool across = false;
    for (int y = 0; y < font.height(); ++y) {
      bool row = true;
      for (int x = 0; x < font.width(); ++x) row = row && font.lit(U'─', x, y);
      across = across || row;
    }
    EXPECT_TRUE(across) << "size " << size;
  }
}

TEST(BitmapFont, ControlBytesShowThePcGraphicsAndOtherCharactersAQuestionMark) {
  // The code page takes a control byte for its control character; its glyph is the PC's
  // graphic character.
  for (const BitmapFont& font : {BitmapFont::graphics(), BitmapFont::ofTextSize(2)}) {
    for (int byte = 0x01; byte <= 0x7F; byte = byte == 0x1F ? 0x7F : byte + 1) {
      const char32_t control = unicodeOf(CodePage::k437, static_cast<unsigned char>(byte));
      EXPECT_TRUE(anyLit(font, control))
          << "byte " << byte << " in the " << font.height() << "-row font";
      EXPECT_NE(pixels(font, control), pixels(font, U'?')) << "byte " << byte;
    }
    for (const char32_t other : {U'一', U'\U0001F600'}) {
      EXPECT_EQ(pixels(font, other), pixels(font, U'?')) << static_cast<unsigned>(other);
    }
    EXPECT_FALSE(anyLit(font, U'\0'));
  }
  const BitmapFont font = BitmapFont::ofTextSize(2);
  EXPECT_FALSE(font.lit(U'A', 8, 0));
  EXPECT_FALSE(font.lit(U'█', 0, 14));
}

TEST(BitmapFont, EveryCodePagesCharactersHaveTheirOwnGlyphs) {
  // A board on any code page sees its letters, not question marks: every printable byte of each
  // code page has a glyph of its own in both sizes, and two characters that look alike in no
  // font (Cyrillic El and Latin i with diaeresis, byte 8B of 866 and of 437) are drawn apart.
  for (const BitmapFont& font : {BitmapFont::graphics(), BitmapFont::ofTextSize(2)}) {
    for (const CodePage page : kCodePages) {
      for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char32_t character = unicodeOf(page, static_cast<unsigned char>(byte));
        if (character == 0x00A0) continue;
        EXPECT_TRUE(anyLit(font, character))
            << static_cast<int>(page) << " byte " << byte << " in " << font.height() << " rows";
        EXPECT_NE(pixels(font, character), pixels(font, U'?'))
            << static_cast<int>(page) << " byte " << byte << " in " << font.height() << " rows";
      }
    }
    EXPECT_NE(pixels(font, U'\u041B'), pixels(font, U'\u00EF'));
  }
}

}  // namespace
}  // namespace sagmax
