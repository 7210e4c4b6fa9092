#include "preview/bitmap_font.h"

#include <algorithm>
#include <optional>

#include "preview/bitmap_font_data.h"
#include "text/code_page.h"

namespace sagmax {
namespace {

// The rows of a character's glyph in the font of a height: code page 437's glyph for its byte
// (a control byte's glyph is the PC's graphic character for it), another code page's for a
// character 437 lacks, and the question mark for a character no code page has.
const std::uint8_t* glyphRows(char32_t character, int height) {
  if (const std::optional<unsigned char> byte = byteOf(CodePage::k437, character)) {
    return height == 14 ? kGlyphs8x14[*byte].data() : kGlyphs8x8[*byte].data();
  }
  const OtherGlyph* const end = kOtherGlyphs + kOtherGlyphCount;
  const OtherGlyph* const found =
      std::lower_bound(kOtherGlyphs, end, character,
                       [](const OtherGlyph& glyph, char32_t key) { return glyph.character < key; });
  if (found != end && found->character == character) {
    return height == 14 ? found->rows8x14.data() : found->rows8x8.data();
  }
  return height == 14 ? kGlyphs8x14['?'].data() : kGlyphs8x8['?'].data();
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
  const std::uint8_t row = glyphRows(character, height_)[y];
  const int column = columns_ == Columns::doubled ? x / 2 : x;
  return (row >> (7 - column)) & 1;
}

}  // namespace sagmax
