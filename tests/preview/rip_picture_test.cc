#include "preview/rip_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "preview/bitmap_font.h"
#include "preview/rip_canvas.h"

namespace sagmax {
namespace {

constexpr int kBlack = 0, kBlue = 1, kRed = 4, kGrey = 7, kLightBlue = 9, kBrightGreen = 10,
              kBrightCyan = 11, kBrightRed = 12, kYellow = 14, kWhite = 15;

// The picture's pixels, read back from its paths: each "Mx yhWvHh-Wz" is a W x H rectangle in
// its path's colour. Pixels no path covers are -1.
class Pixels {
 public:
  explicit Pixels(const std::string& svg) : colours_(640 * 350, -1) {
    // Read by hand: std::regex recurses once a character and overflows the stack on a long
    // path.
    const std::string pathStart = "<path fill=\"", dataStart = "\" d=\"";
    for (std::size_t at = svg.find(pathStart); at != std::string::npos;
         at = svg.find(pathStart, at)) {
      at += pathStart.size();
      const std::string rgb = svg.substr(at, 7);
      int colour = -1;
      for (int c = 0; c < 16; ++c) {
        if (rgb == paletteRgb(c)) colour = c;
      }
      EXPECT_NE(colour, -1) << rgb;
      EXPECT_EQ(svg.substr(at + 7, dataStart.size()), dataStart);
      std::istringstream d(
          svg.substr(at + 7 + dataStart.size(),
                     svg.find('"', at + 7 + dataStart.size()) - at - 7 - dataStart.size()));
      char m, h, v, h2, z;
      int x, y, w, height, back;
      while (d >> m >> x >> y >> h >> w >> v >> height >> h2 >> back >> z) {
        const bool rectangle =
            m == 'M' && h == 'h' && v == 'v' && h2 == 'h' && back == -w && z == 'z';
        EXPECT_TRUE(rectangle) << "not a rectangle in the path data";
        if (!rectangle) return;
        for (int row = y; row < y + height; ++row) {
          for (int column = x; column < x + w; ++column) colours_[row * 640 + column] = colour;
        }
      }
      EXPECT_TRUE(d.eof()) << "unreadable path data";
    }
  }
  int at(int x, int y) const { return colours_[y * 640 + x]; }
  bool allCovered() const {
    return std::find(colours_.begin(), colours_.end(), -1) == colours_.end();
  }

 private:
  std::vector<int> colours_;
};

struct Probe {
  int x, y, want;
};

void expectPixels(const std::string& screen, const std::vector<Probe>& probes) {
  const RipPicture picture = drawRipPicture(screen);
  EXPECT_TRUE(picture.unknownCommands.empty()) << picture.unknownCommands.front();
  const Pixels pixels(picture.svg);
  EXPECT_TRUE(pixels.allCovered());
  for (const Probe& p : probes) {
    EXPECT_EQ(pixels.at(p.x, p.y), p.want) << "at (" << p.x << ", " << p.y << ")";
  }
}

TEST(RipPicture, IsOneSvgElementOfTheEgaScreen) {
  const RipPicture picture = drawRipPicture("!|*|S0104|B0A141E28\r\n");
  EXPECT_EQ(picture.svg.rfind("<svg viewBox=\"0 0 640 350\" ", 0), 0u);
  EXPECT_EQ(picture.svg.substr(picture.svg.size() - 7), "</svg>\n");
  // The bar from (10, 40) to (50, 80), both corners included, is one rectangle of its colour.
  EXPECT_NE(picture.svg.find("<path fill=\"#AA0000\" d=\"M10 40h41v41h-41z\"/>"), std::string::npos)
      << picture.svg;
  EXPECT_EQ(drawRipPicture("!|*|S0104|B0A141E28\r\n").svg, picture.svg);
}

TEST(RipPicture, DrawsBarsRectanglesAndLinesToTheirCorners) {
  // A blue screen; a white rectangle (10, 10)-(30, 20); a red line three pixels thick across
  // y = 40; a dashed light blue line along y = 58, its pattern F0F0 (MegaNum 1BLC)
  // drawing four, leaving four.
  expectPixels(
      "!|*|S0101|B0000HR9P|c0F|R0A0A0U0K\r\n"
      "!|c04|=00000003|L0A141E14|c09|=041BLC01|L0A1M1E1M\r\n",
      {
          {0, 0, kBlue},        {639, 349, kBlue},    {10, 10, kWhite}, {30, 20, kWhite},
          {20, 10, kWhite},     {10, 15, kWhite},     {30, 15, kWhite}, {20, 20, kWhite},
          {20, 15, kBlue},      {31, 20, kBlue},      {9, 10, kBlue},   {20, 39, kRed},
          {20, 40, kRed},       {20, 41, kRed},       {20, 42, kBlue},  {20, 38, kBlue},
          {10, 58, kLightBlue}, {13, 58, kLightBlue}, {14, 58, kBlue},  {17, 58, kBlue},
          {18, 58, kLightBlue},
      });
}

TEST(RipPicture, FillsInTheFillStyleAndOutlinesInTheDrawingColour) {
  // A filled triangle (yellow, white edge) and a hatched bar from (50, 50) to (101, 101):
  // pattern 07 lights every fourth row and every fourth column, counted from the screen's
  // corner. A light cyan circle of radius 5 round (50, 102) goes over the bar's edge.
  expectPixels(
      "!|*|S010E|c0F|p030A0A1E0A0A1E\r\n"
      "!|S070C|B1E1E2T2T|c0B|C1E2U05\r\n",
      {
          {10, 10, kWhite},
          {50, 10, kWhite},
          {10, 50, kWhite},
          {15, 15, kYellow},
          {25, 20, kYellow},
          {40, 40, kBlack},
          {64, 64, kBrightRed},
          {65, 64, kBrightRed},
          {68, 65, kBrightRed},
          {66, 68, kBrightRed},
          {65, 65, kBlack},
          {66, 66, kBlack},
          {55, 102, kBrightCyan},
          {45, 102, kBrightCyan},
          {50, 107, kBrightCyan},
          {50, 97, kBrightCyan},
          {50, 102, kBlack},
      });
  // A patterned bar paints the pattern's clear pixels black, over whatever was there: here a
  // red bar, hatched from (200, 200) to (260, 260).
  expectPixels(
      "!|*|S0104|B5K5K7878|S070C|B5K5K7878\r\n",
      {{204, 205, kBrightRed}, {205, 208, kBrightRed}, {205, 205, kBlack}, {206, 206, kBlack}});
}

TEST(RipPicture, DrawsInsideTheViewportFromItsCorner) {
  // The viewport (20, 20)-(40, 30): a bar from its (10, 5) to (60, 60) starts at (30, 25) and
  // is cut at the viewport's edges.
  expectPixels("!|*|v0K0K140U|S0104|B0A051O1O\r\n", {{30, 25, kRed},
                                                     {40, 30, kRed},
                                                     {29, 25, kBlack},
                                                     {30, 24, kBlack},
                                                     {41, 30, kBlack},
                                                     {40, 31, kBlack},
                                                     {10, 5, kBlack}});
}

TEST(RipPicture, DrawsGraphicsTextInTheBitmapFontAtItsSize) {
  // The text's bytes are code page 437: DA is the box corner, not the Latin-1 letter.
  const RipPicture picture = drawRipPicture("!|*|Y00000200|c0E|@0A14H!\xDA\r\n");
  EXPECT_TRUE(picture.unknownCommands.empty());
  const Pixels pixels(picture.svg);
  const BitmapFont font = BitmapFont::graphics();
  for (const auto& [character, left] : {std::pair{U'H', 10}, {U'!', 26}, {U'┌', 42}}) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Twice the size: each glyph pixel is a 2 x 2 block, on a transparent ground.
        const int want = font.lit(character, x, y) ? kYellow : kBlack;
        for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
          ASSERT_EQ(pixels.at(left + 2 * x + dx, 40 + 2 * y + dy), want)
              << "U+" << static_cast<unsigned>(character) << " pixel " << x << ", " << y;
        }
      }
    }
  }
}

TEST(RipPicture, ShowsTheBodyInTheTextWindowAsTheCallerSeesItAtThePause) {
  // A blue screen, and a text window of 8 x 14 cells from column 2, row 3 to column 20, row 9.
  const std::string header = "!|*|S0101|B0000HR9P|w02030K0902\r\n";
  const std::string body =
      "\x1B[1;37m@CLS@\r\n"
      "\x1B[1;32mGreen\r\n"
      "\x1B[1;31m  Red\r\n"
      "\x1B[0;37m@PAUSE@\r\n"
      "\x1B[1;37m@CLS@\r\n";
  const RipPicture picture = drawRipPicture(header + body);
  EXPECT_TRUE(picture.unknownCommands.empty());
  const Pixels pixels(picture.svg);
  const BitmapFont font = BitmapFont::ofTextSize(2);
  ASSERT_EQ(font.width(), 8);
  ASSERT_EQ(font.height(), 14);
  // The screen is cleared first, so "Green" is on the window's second row, and the clearing
  // after the pause is not what the caller sees.
  const auto expectCell = [&](int column, int row, char32_t character, int colour) {
    const int left = (2 + column) * 8, top = (3 + row) * 14;
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < 8; ++x) {
        ASSERT_EQ(pixels.at(left + x, top + y), font.lit(character, x, y) ? colour : kBlack)
            << static_cast<char>(character) << " at " << x << ", " << y;
      }
    }
  };
  expectCell(0, 1, U'G', kBrightGreen);
  expectCell(4, 1, U'n', kBrightGreen);
  expectCell(2, 2, U'R', kBrightRed);
  expectCell(0, 0, U' ', kBlack);
  // The clearing blackens the window to its last cell; outside it the graphics stay.
  EXPECT_EQ(pixels.at(20 * 8 + 7, 9 * 14 + 13), kBlack);
  EXPECT_EQ(pixels.at(21 * 8, 9 * 14 + 13), kBlue);
  EXPECT_EQ(pixels.at(2 * 8 - 1, 3 * 14), kBlue);
  EXPECT_EQ(pixels.at(2 * 8, 10 * 14), kBlue);
}

TEST(RipPicture, TextCellsNothingWroteKeepTheGraphicsUnderThem) {
  // Without an erase, only the cells written cover the blue: "AB" in white on grey.
  const RipPicture picture = drawRipPicture("!|*|S0101|B0000HR9P|w0000100500\r\n\x1B[47;1mAB\r\n");
  const Pixels pixels(picture.svg);
  EXPECT_EQ(pixels.at(0, 0), kGrey);  // 'A' leaves its first column blank
  EXPECT_EQ(pixels.at(2, 0), kWhite);
  EXPECT_EQ(pixels.at(16, 0), kBlue);
  EXPECT_EQ(pixels.at(3, 8), kBlue);
}

TEST(RipPicture, TextWindowWrapsLongLinesOnlyWhenItsCommandSaysSo) {
  // Five cells wide, three rows, 8 x 8, over blue; seven characters on grey. 'F' leaves its first
  // column blank, as every letter does, so (0, 8) shows a cell's background.
  struct Case {
    std::string wrap;
    int secondRow;
  };
  for (const Case& c : std::vector<Case>{{"1", kGrey}, {"0", kBlue}}) {
    SCOPED_TRACE("wrap " + c.wrap);
    expectPixels("!|*|S0101|B0000HR9P|w00000402" + c.wrap + "0\r\n\x1B[47mABCDEFG\r\n",
                 {{0, 0, kGrey},
                  {39, 0, kGrey},
                  {40, 0, kBlue},
                  {0, 8, c.secondRow},
                  {8, 8, c.secondRow},
                  {16, 8, kBlue}});
  }
}

TEST(RipPicture, ListsWhatItCannotDrawAndDrawsTheRest) {
  const RipPicture picture = drawRipPicture(
      "!|*|1B0A0A1414|Q12|c0G|R0A|c0C|=01000001|=04ZZZZ01|w00002A0002|Y01000100|@0A\r\n"
      "!|S010F|B00000A0A|c\\|x|#|#|#\r\n");
  // A level-1 command, a letter it does not know, a colour past 0F, missing arguments, a
  // dotted line, a pattern past FFFF, a window wider than 80 columns, the second font,
  // text with no position, and a colour of letters.
  const std::vector<std::string> want{"|1B0A0A1414", "|Q12",       "|c0G",         "|R0A",
                                      "|=01000001",  "|=04ZZZZ01", "|w00002A0002", "|Y01000100",
                                      "|@0A",        "|c\\|x"};
  EXPECT_EQ(picture.unknownCommands, want);
  const Pixels pixels(picture.svg);
  EXPECT_EQ(pixels.at(5, 5), kWhite);
  EXPECT_EQ(pixels.at(15, 15), kBlack);
}

TEST(RipPicture, EraseBlackensTheWholeTextWindow) {
  // The window from cell (0, 0) to (36, 5) in the 8 x 8 font: pixels (0, 0) to (295, 47).
  expectPixels("!|*|S0101|B0000HR9P|w0000100500|e\r\n",
               {{0, 0, kBlack}, {295, 47, kBlack}, {296, 47, kBlue}, {295, 48, kBlue}});
}

TEST(RipPicture, ResetClearsWhatWasDrawnBefore) {
  expectPixels("!|S0104|B0000HR9P|c01|*|B00000505\r\n",
               {{1, 1, kWhite}, {6, 6, kBlack}, {600, 300, kBlack}});
}

TEST(RipPicture, DrawsTheShippedHeaderWithoutACommandItDoesNotKnow) {
  std::ifstream in(std::string(SAGMAX_SHIPPED_DATA) + "/sagmax.nfo", std::ios::binary);
  const std::string header{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(header.empty());
  const RipPicture picture = drawRipPicture(header);
  EXPECT_TRUE(picture.unknownCommands.empty()) << picture.unknownCommands.front();
  EXPECT_TRUE(Pixels(picture.svg).allCovered());
}

}  // namespace
}  // namespace sagmax
