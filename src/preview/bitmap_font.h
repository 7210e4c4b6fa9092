#pragma once

#include <cstdint>

namespace sagmax {

// One size of the PC's bitmap font, as a RIP terminal draws graphics text and the text window.
class BitmapFont {
 public:
  // The 8 x 8 font of graphics text.
  static BitmapFont graphics();
  // The font of a text window's size: 0 8 x 8, 1 7 x 8, 2 8 x 14, 3 7 x 14, 4 16 x 14.
  static BitmapFont ofTextSize(int size);

  int width() const { return width_; }
  int height() const { return height_; }
  // Whether the pixel in column x and row y of character's glyph is lit. The glyphs are those of
  // every code page a board may use; a character none of them has is drawn as a question mark.
  bool lit(char32_t character, int x, int y) const;

 private:
  enum class Columns { asDrawn, lastDropped, doubled };
  BitmapFont(int width, int height, Columns columns);

  int width_;
  int height_;
  Columns columns_;
};

}  // namespace sagmax
