#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sagmax {

// The EGA graphics screen a RIP terminal draws on: 640 x 350 pixels, each one of the 16 palette
// colours, with the drawing primitives the scene commands use. Every primitive takes whole
// pixels, corners included, and clips to the viewport.
class RipCanvas {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 350;

  // An 8 x 8 fill pattern, one byte a row, the leftmost pixel in the top bit, laid on the
  // screen from its top-left corner. Set bits take the fill colour, clear bits black.
  using FillPattern = std::array<std::uint8_t, 8>;

  RipCanvas();

  // Black all over, the viewport the whole screen.
  void clear();
  // Limits drawing to the rectangle from (x0, y0) to (x1, y1), whole screen coordinates.
  void setViewport(int x0, int y0, int x1, int y1);

  int colourAt(int x, int y) const { return pixels_[y * kWidth + x]; }

  // Sets one pixel, when it lies in the viewport.
  void plot(int x, int y, int colour);
  // Fills the rectangle from (x0, y0) to (x1, y1), in any corner order.
  void fill(int x0, int y0, int x1, int y1, int colour);
  void fill(int x0, int y0, int x1, int y1, const FillPattern& pattern, int colour);
  // A line one or three pixels thick; pattern says which of each 16 pixels along it are drawn,
  // the first in the top bit.
  void line(int x0, int y0, int x1, int y1, int colour, int thickness, std::uint16_t pattern);
  // A circle's outline.
  void circle(int x, int y, int radius, int colour, int thickness);
  // Fills a polygon's inside (even-odd), pixel centres inside it taking the pattern.
  void fillPolygon(const std::vector<std::array<int, 2>>& points, const FillPattern& pattern,
                   int colour);

  // The screen as SVG: one path for each colour, its pixels as rectangles.
  std::string svgPaths() const;

 private:
  std::vector<std::uint8_t> pixels_;
  int left_ = 0, top_ = 0, right_ = kWidth - 1, bottom_ = kHeight - 1;
};

// The palette colour as "#RRGGBB", the standard EGA colours.
const char* paletteRgb(int colour);

}  // namespace sagmax
