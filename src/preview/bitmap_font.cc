#include "preview/bitmap_font.h"

#include <optional>

#include "preview/bitmap_font_data.h"
#include "text/code_page.h"

namespace sagmax {
namespace {

unsigned char glyphIndex(char32_t character) {
  // The glyphs are indexed by byte; a control byte's glyph is the PC's graphic character for it.
  return byteOf(CodePage::k437, character).value_or('?');
}

}  // namespace

BitmapFont::BitmapFont(int width, int height, Columns columns)
    : width_(width), height_(height), columns_(columns) {}

BitmapFont BitmapFont::graphics() { return BitmapFont(8, 8, Columns::asDrawn); }

BitmapFont BitmapFont::ofTextSize(int size) {
  // The 7-wide sizes drop the glyphs' eighth column, which the PC font keeps blank for all but
  // the line-drawing characters; the 16-wide size doubles every column.
  switch (size) {
    case 1:
      return BitmapFont(7, 8, Columns::lastDropped);
    case 2:
      return BitmapFont(8, 14, Columns::asDrawn);
    case 3:
      return BitmapFont(7, 14, Columns::lastDropped);
    case 4:
      return BitmapFont(16, 14, Columns::doubled);
    default:
      return BitmapFont(8, 8, Columns::asDrawn);
  }
}

bool BitmapFont::lit(char32_t character, int x, int y) const {
  if (x < 0 || x >= width_ || y < 0 || y >= height_) return false;
  const unsigned char index = glyphIndex(character);
  const std::uint8_t row = height_ == 14 ? kGlyphs8x14[index][y] : kGlyphs8x8[index][y];
  const int column = columns_ == Columns::doubled ? x / 2 : x;
  return (row >> (7 - column)) & 1;
}

}  // namespace sagmax
