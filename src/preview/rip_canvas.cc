#include "preview/rip_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

namespace sagmax {

const char* paletteRgb(int colour) {
  static constexpr const char* kPalette[16] = {
      "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
      "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
  return kPalette[colour & 15];
}

RipCanvas::RipCanvas() : pixels_(kWidth * kHeight, 0) {}

void RipCanvas::clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  setViewport(0, 0, kWidth - 1, kHeight - 1);
}

void RipCanvas::setViewport(int x0, int y0, int x1, int y1) {
  left_ = std::clamp(std::min(x0, x1), 0, kWidth - 1);
  right_ = std::clamp(std::max(x0, x1), 0, kWidth - 1);
  top_ = std::clamp(std::min(y0, y1), 0, kHeight - 1);
  bottom_ = std::clamp(std::max(y0, y1), 0, kHeight - 1);
}

void RipCanvas::plot(int x, int y, int colour) {
  if (x < left_ || x > right_ || y < top_ || y > bottom_) return;
  pixels_[y * kWidth + x] = static_cast<std::uint8_t>(colour & 15);
}

void RipCanvas::fill(int x0, int y0, int x1, int y1, int colour) {
  static constexpr FillPattern kSolid{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  fill(x0, y0, x1, y1, kSolid, colour);
}

void RipCanvas::fill(int x0, int y0, int x1, int y1, const FillPattern& pattern, int colour) {
  for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
      plot(x, y, (pattern[y & 7] >> (7 - (x & 7))) & 1 ? colour : 0);
    }
  }
}

void RipCanvas::line(int x0, int y0, int x1, int y1, int colour, int thickness,
                     std::uint16_t pattern) {
  // Bresenham's line; a thick line is the same line drawn again one pixel to either side,
  // across its run: above and below a flat line, left and right of a steep one.
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  const bool steep = dy > dx;
  const int reach = thickness >= 3 ? 1 : 0;
  int error = dx - dy;
  int x = x0, y = y0;
  for (int step = 0;; ++step) {
    if ((pattern >> (15 - (step & 15))) & 1) {
      for (int offset = -reach; offset <= reach; ++offset) {
        if (steep) {
          plot(x + offset, y, colour);
        } else {
          plot(x, y + offset, colour);
        }
      }
    }
    if (x == x1 && y == y1) break;
    const int twice = 2 * error;
    if (twice > -dy) {
      error -= dy;
      x += sx;
    }
    if (twice < dx) {
      error += dx;
      y += sy;
    }
  }
}

void RipCanvas::circle(int cx, int cy, int radius, int colour, int thickness) {
  // The midpoint circle, eight octants at a time; a thick outline is three circles.
  const int reach = thickness >= 3 ? 1 : 0;
  for (int r = std::max(0, radius - reach); r <= radius + reach; ++r) {
    int x = r, y = 0, error = 1 - r;
    while (x >= y) {
      for (const auto& [px, py] :
           {std::pair{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}}) {
        plot(cx + px, cy + py, colour);
      }
      ++y;
      if (error < 0) {
        error += 2 * y + 1;
      } else {
        --x;
        error += 2 * (y - x) + 1;
      }
    }
  }
}

void RipCanvas::fillPolygon(const std::vector<std::array<int, 2>>& points,
                            const FillPattern& pattern, int colour) {
  if (points.size() < 3) return;
  int top = kHeight, bottom = -1;
  for (const auto& point : points) {
    top = std::min(top, point[1]);
    bottom = std::max(bottom, point[1]);
  }
  std::vector<int> crossings;
  for (int y = top; y <= bottom; ++y) {
    // Where each edge crosses the row's centre, y + 1/2, in halves of a pixel to stay in
    // whole numbers; a pixel is inside when its centre, 2x + 1, lies between two crossings.
    crossings.clear();
    const int rowCentre = 2 * y + 1;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const auto& [ax, ay] = points[i];
      const auto& [bx, by] = points[(i + 1) % points.size()];
      if ((2 * ay < rowCentre) == (2 * by < rowCentre)) continue;
      // x at the crossing, doubled: 2ax + 2(bx - ax)(rowCentre - 2ay) / (2(by - ay)).
      const int numerator = (bx - ax) * (rowCentre - 2 * ay);
      const int denominator = by - ay;
      crossings.push_back(2 * ax + numerator / denominator);
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      for (int x = 0; x < kWidth; ++x) {
        const int centre = 2 * x + 1;
        if (centre < crossings[i]) continue;
        if (centre > crossings[i + 1]) break;
        plot(x, y, (pattern[y & 7] >> (7 - (x & 7))) & 1 ? colour : 0);
      }
    }
  }
}

std::string RipCanvas::svgPaths() const {
  // Runs of one colour along each row, each run carried down while the rows below repeat it,
  // so a bar is one rectangle however tall.
  struct Run {
    int x, width, colour;
    bool operator<(const Run& other) const {
      return std::tie(x, width, colour) < std::tie(other.x, other.width, other.colour);
    }
  };
  std::map<Run, int> open;  // each run still growing, with its first row
  std::string paths[16];
  const auto close = [&](const Run& run, int firstRow, int endRow) {
    paths[run.colour] += "M" + std::to_string(run.x) + " " + std::to_string(firstRow) + "h" +
                         std::to_string(run.width) + "v" + std::to_string(endRow - firstRow) +
                         "h-" + std::to_string(run.width) + "z";
  };
  for (int y = 0; y <= kHeight; ++y) {
    std::map<Run, int> next;
    for (int x = 0; y < kHeight && x < kWidth;) {
      const int colour = colourAt(x, y);
      int end = x + 1;
      while (end < kWidth && colourAt(end, y) == colour) ++end;
      const Run run{x, end - x, colour};
      const auto found = open.find(run);
      next.emplace(run, found != open.end() ? found->second : y);
      if (found != open.end()) open.erase(found);
      x = end;
    }
    for (const auto& [run, firstRow] : open) close(run, firstRow, y);
    open = std::move(next);
  }
  std::string svg;
  for (int colour = 0; colour < 16; ++colour) {
    if (paths[colour].empty()) continue;
    svg += "<path fill=\"";
    svg += paletteRgb(colour);
    svg += "\" d=\"" + paths[colour] + "\"/>\n";
  }
  return svg;
}

}  // namespace sagmax
