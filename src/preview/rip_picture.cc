/*
 * Turns a RIP screen into one SVG picture by replaying its lines in order on a 640 x 350 canvas.
 * Commands go through run to obey, which changes the drawing state or paints at once. Text lines
 * go to a terminal grid instead, and its cells reach the canvas when a later level-0 command other
 * than # arrives or the picture is finished. Graphics coordinates are shifted by the viewport's
 * corner, while the text window is placed on the whole screen in font cells.
 */
#include "preview/rip_picture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "preview/bitmap_font.h"
#include "preview/rip_canvas.h"
#include "preview/rip_commands.h"
#include "preview/terminal_grid.h"
#include "text/code_page.h"

namespace sagmax {
namespace {

using FillPattern = RipCanvas::FillPattern;

// The fill patterns S names, 00 to 0B, as the PC's graphics library has them.
constexpr std::array<FillPattern, 12> kFillPatterns{{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty: black
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // thick slashes
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // thick backslashes
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross-hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleaved
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
}};

// The text window's last column and row for each font size.
constexpr std::array<std::array<int, 2>, 5> kTextWindowLimits{
    {{79, 42}, {90, 42}, {79, 24}, {90, 24}, {39, 24}}};

// The board's own macros in the body: it clears the screen for the first and stops for a key at
// the second, which is what the caller looks at.
constexpr std::string_view kClearMacro = "@CLS@";
constexpr std::string_view kPauseMacro = "@PAUSE@";

// The pen, fill, viewport, text window and canvas of one picture. run and show must be called in
// the order of the screen's lines, and finish once at the end, because it moves the unknown
// commands out.
class RipDrawing {
 public:
  // reset opens the first text window, so text that comes before any command already has a grid to
  // go to.
  explicit RipDrawing(CodePage page) : page_(page) { reset(); }

  // Commands with a level never reach obey and are reported straight away. The "|" is put back
  // because written does not hold it.
  void run(const RipCommand& command) {
    if (!command.level.empty() || !obey(command)) unknown_.push_back("|" + command.written);
  }

  // Writes one text line to the grid, in pieces between the macros: "AB@CLS@CD" writes AB, erases
  // the window and goes on with CD at its top left.
  void show(std::string_view text) {
    if (paused_ || !textWindow_) return;
    while (!text.empty()) {
      const std::size_t clear = text.find(kClearMacro);
      const std::size_t pause = text.find(kPauseMacro);
      // npos is the largest value, so this picks the earlier macro, or npos when there is neither,
      // and substr then takes all the rest.
      const std::size_t macro = std::min(clear, pause);
      grid_->write(text.substr(0, macro));
      textWritten_ = true;
      if (macro == std::string_view::npos) break;
      // Returning here skips the line end below, which on the window's bottom row would scroll its
      // top line away.
      if (macro == pause) {
        paused_ = true;
        return;
      }
      // This replaces grid_ with an empty one, so the next write must go through the member again.
      eraseTextWindow();
      text.remove_prefix(macro + kClearMacro.size());
    }
    // The line came without its line end, so the cursor is moved on here, for an empty line too.
    grid_->write("\r\n");
  }

  // Text still waiting in the grid has to be painted before the canvas is turned into SVG.
  RipPicture finish() {
    drawTextWindow();
    RipPicture picture;
    picture.svg =
        "<svg viewBox=\"0 0 640 350\" width=\"640\" height=\"350\" shape-rendering=\"crispEdges\""
        " role=\"img\" aria-label=\"The RIP screen\">\n" +
        canvas_.svgPaths() + "</svg>\n";
    picture.unknownCommands = std::move(unknown_);
    return picture;
  }

 private:
  // column and row are the top left cell, columns and rows are counts, all in cells of the font
  // that size selects.
  struct TextWindow {
    int column, row, columns, rows, size;
    bool wraps;
  };

  // A window that does not wrap cuts its lines at its right edge: its grid is this much wider,
  // and only the window's own columns are drawn.
  static constexpr int kUnwrappedColumns = 256;

  // Serves the constructor and the * command. It leaves paused_ and unknown_ alone, so a new scene
  // does not bring text back after a pause.
  void reset() {
    canvas_.clear();
    viewport_ = {0, 0, RipCanvas::kWidth - 1, RipCanvas::kHeight - 1};
    viewportX_ = viewportY_ = 0;
    colour_ = 15;
    linePattern_ = 0xFFFF;
    thickness_ = 1;
    fillPattern_ = kFillPatterns[1];
    fillColour_ = 15;
    textSize_ = 1;
    openTextWindow(TextWindow{0, 0, 80, 43, 0, true});
  }

  // Each call starts a fresh grid with the cursor at its top left and drops text not yet painted;
  // obey paints that text first. Without a window grid_ is null, so its users test textWindow_
  // beforehand.
  void openTextWindow(std::optional<TextWindow> window) {
    textWindow_ = window;
    grid_ = window ? std::make_unique<TerminalGrid>(
                         window->wraps ? window->columns : kUnwrappedColumns, window->rows, page_)
                   : nullptr;
    textWritten_ = false;
  }

  // Draws the cells the text has written over the graphics; cells nothing wrote stay as the
  // graphics left them, as on a RIP terminal.
  void drawTextWindow() {
    if (!textWindow_ || !textWritten_) return;
    const BitmapFont font = BitmapFont::ofTextSize(textWindow_->size);
    // A space in the default colours equals this cell too, so it lets the graphics show through,
    // while a space on a coloured background covers them.
    const TerminalCell untouched{};
    // The text window is independent of the graphics viewport, so clipping is lifted while the
    // cells are painted and put back afterwards.
    canvas_.setViewport(0, 0, RipCanvas::kWidth - 1, RipCanvas::kHeight - 1);
    for (int row = 0; row < grid_->rows(); ++row) {
      for (int column = 0; column < textWindow_->columns; ++column) {
        const TerminalCell& cell = grid_->cell(row, column);
        if (cell == untouched) continue;
        // With a font 8 pixels wide, column 3 of a window starting at column 2 begins at pixel (2
        // + 3) * 8 = 40.
        const int left = (textWindow_->column + column) * font.width();
        const int top = (textWindow_->row + row) * font.height();
        for (int y = 0; y < font.height(); ++y) {
          for (int x = 0; x < font.width(); ++x) {
            canvas_.plot(left + x, top + y,
                         font.lit(cell.character, x, y) ? cell.foreground : cell.background);
          }
        }
      }
    }
    restoreViewport();
    // Without this the next command would paint the same cells again, over graphics drawn since.
    textWritten_ = false;
  }

  // Blackens the window's pixels and empties its grid.
  void eraseTextWindow() {
    if (!textWindow_) return;
    const BitmapFont font = BitmapFont::ofTextSize(textWindow_->size);
    canvas_.setViewport(0, 0, RipCanvas::kWidth - 1, RipCanvas::kHeight - 1);
    // fill includes both corners, hence the - 1: 80 columns of an 8 pixel font end at pixel 639.
    canvas_.fill(textWindow_->column * font.width(), textWindow_->row * font.height(),
                 (textWindow_->column + textWindow_->columns) * font.width() - 1,
                 (textWindow_->row + textWindow_->rows) * font.height() - 1, 0);
    restoreViewport();
    openTextWindow(textWindow_);
  }

  // Puts back the scene's own clipping after text drawing has widened it to the whole screen.
  void restoreViewport() {
    canvas_.setViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  }

  // Carries out one level-0 command; false when it is not one the drawing knows or its
  // arguments cannot be read.
  bool obey(const RipCommand& command) {
    MegaNumReader reader(command.arguments);
    // Reads fixed-width arguments; all of them must be there and nothing may follow.
    const auto read = [&reader](std::initializer_list<std::size_t> widths) {
      std::vector<int> values;
      for (const std::size_t width : widths) {
        const std::optional<int> value = reader.next(width);
        if (!value) return std::optional<std::vector<int>>();
        values.push_back(*value);
      }
      // Left-over characters make the whole command unreadable, and as the cases read before they
      // act, it then changes no drawing setting.
      if (!reader.rest().empty()) return std::optional<std::vector<int>>();
      return std::optional<std::vector<int>>(values);
    };
    // Scene coordinates count from the viewport's corner: with the viewport at 100, a 5 lands on
    // pixel 105.
    const auto x = [this](int value) { return viewportX_ + value; };
    const auto y = [this](int value) { return viewportY_ + value; };
    // Text from the header is drawn after whatever text went before it.
    if (command.letter != '#') drawTextWindow();

    switch (command.letter) {
      case '*':
        if (!command.arguments.empty()) return false;
        reset();
        return true;
      // Changes nothing, and is recognised only when it has no arguments.
      case '#':
        return command.arguments.empty();
      case 'e':
        if (!command.arguments.empty()) return false;
        eraseTextWindow();
        return true;
      case 'v': {
        const auto a = read({2, 2, 2, 2});
        if (!a) return false;
        // The corners are kept as given, while the origin for later coordinates takes the smaller
        // of each pair, so their order does not matter to it.
        viewport_ = {(*a)[0], (*a)[1], (*a)[2], (*a)[3]};
        viewportX_ = std::min((*a)[0], (*a)[2]);
        viewportY_ = std::min((*a)[1], (*a)[3]);
        restoreViewport();
        return true;
      }
      case 'w': {
        const auto a = read({2, 2, 2, 2, 1, 1});
        if (!a) return false;
        const auto [x0, y0, x1, y1, wrap, size] =
            std::array{(*a)[0], (*a)[1], (*a)[2], (*a)[3], (*a)[4], (*a)[5]};
        // All zeros closes the window; show then drops text lines until w or * opens another.
        if (x0 == 0 && y0 == 0 && x1 == 0 && y1 == 0 && wrap == 0 && size == 0) {
          openTextWindow(std::nullopt);
          return true;
        }
        // size is tested first because it indexes the limits, which differ by font: size 4 allows
        // columns 0 to 39 and rows 0 to 24.
        if (size > 4 || wrap > 1 || x0 > x1 || y0 > y1 || x1 > kTextWindowLimits[size][0] ||
            y1 > kTextWindowLimits[size][1]) {
          return false;
        }
        // Both ends are included, so columns 0 to 79 make 80.
        openTextWindow(TextWindow{x0, y0, x1 - x0 + 1, y1 - y0 + 1, size, wrap == 1});
        return true;
      }
      case 'c': {
        const auto a = read({2});
        if (!a || (*a)[0] > 15) return false;
        colour_ = (*a)[0];
        return true;
      }
      case '=': {
        const auto a = read({2, 4, 2});
        if (!a) return false;
        const auto [style, pattern, thickness] = std::array{(*a)[0], (*a)[1], (*a)[2]};
        // Solid and the scene's own pattern; the library's dotted and dashed styles are not
        // drawn here.
        if ((style != 0 && style != 4) || pattern > 0xFFFF || (thickness != 1 && thickness != 3)) {
          return false;
        }
        // The pattern counts only for style 4. Four base-36 digits reach 1679615, which is why the
        // range was tested before this narrowing.
        linePattern_ = style == 4 ? static_cast<std::uint16_t>(pattern) : 0xFFFF;
        thickness_ = thickness;
        return true;
      }
      case 'S': {
        const auto a = read({2, 2});
        // Two base-36 digits reach 1295, so both values need a limit; the first indexes the
        // pattern table.
        if (!a || (*a)[0] >= static_cast<int>(kFillPatterns.size()) || (*a)[1] > 15) {
          return false;
        }
        fillPattern_ = kFillPatterns[(*a)[0]];
        fillColour_ = (*a)[1];
        return true;
      }
      case 'L': {
        const auto a = read({2, 2, 2, 2});
        if (!a) return false;
        canvas_.line(x((*a)[0]), y((*a)[1]), x((*a)[2]), y((*a)[3]), colour_, thickness_,
                     linePattern_);
        return true;
      }
      case 'R': {
        const auto a = read({2, 2, 2, 2});
        if (!a) return false;
        // The corners go round the rectangle in order. They are passed unshifted because outline
        // adds the viewport's origin itself.
        outline({{{(*a)[0], (*a)[1]}, {(*a)[2], (*a)[1]}, {(*a)[2], (*a)[3]}, {(*a)[0], (*a)[3]}}});
        return true;
      }
      case 'B': {
        const auto a = read({2, 2, 2, 2});
        if (!a) return false;
        canvas_.fill(x((*a)[0]), y((*a)[1]), x((*a)[2]), y((*a)[3]), fillPattern_, fillColour_);
        return true;
      }
      case 'C': {
        const auto a = read({2, 2, 2});
        if (!a) return false;
        canvas_.circle(x((*a)[0]), y((*a)[1]), (*a)[2], colour_, thickness_);
        return true;
      }
      case 'P':
      case 'p': {
        // The point count comes first, then two digits for each x and y: a count of 03 needs
        // exactly 12 more digits. Nothing is drawn until all of them have been read.
        const std::optional<int> count = reader.next(2);
        if (!count || *count < 2) return false;
        std::vector<std::array<int, 2>> points;
        for (int i = 0; i < *count; ++i) {
          const std::optional<int> px = reader.next(2);
          const std::optional<int> py = px ? reader.next(2) : std::nullopt;
          if (!py) return false;
          points.push_back({*px, *py});
        }
        if (!reader.rest().empty()) return false;
        if (command.letter == 'p') {
          // fillPolygon takes screen coordinates, so the points are shifted in a copy and the
          // originals stay as outline expects them.
          std::vector<std::array<int, 2>> onScreen;
          for (const auto& [px, py] : points) onScreen.push_back({x(px), y(py)});
          canvas_.fillPolygon(onScreen, fillPattern_, fillColour_);
        }
        // A filled polygon is outlined too, in the drawing colour.
        outline(points);
        return true;
      }
      case 'Y': {
        const auto a = read({2, 2, 2, 2});
        // Only the 8 x 8 bitmap font, written left to right.
        if (!a || (*a)[0] != 0 || (*a)[1] != 0 || (*a)[2] < 1 || (*a)[2] > 10) return false;
        // A magnification: drawGraphicsText turns each font pixel into a square of this many
        // pixels a side.
        textSize_ = (*a)[2];
        return true;
      }
      case '@': {
        const std::optional<int> px = reader.next(2);
        const std::optional<int> py = px ? reader.next(2) : std::nullopt;
        if (!py) return false;
        // The text may be empty or hold any characters, as ripLines has already resolved its
        // escapes.
        drawGraphicsText(x(*px), y(*py), reader.rest());
        return true;
      }
      default:
        return false;
    }
  }

  // Joins each point to the next and, through the remainder, the last to the first. Points are
  // relative to the viewport.
  void outline(const std::vector<std::array<int, 2>>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      const auto& [ax, ay] = points[i];
      const auto& [bx, by] = points[(i + 1) % points.size()];
      canvas_.line(viewportX_ + ax, viewportY_ + ay, viewportX_ + bx, viewportY_ + by, colour_,
                   thickness_, linePattern_);
    }
  }

  // Only lit pixels are painted, so the graphics show through between the strokes. At size 3, font
  // pixel 2 covers left + 6 to left + 8.
  void drawGraphicsText(int left, int top, std::string_view text) {
    const BitmapFont font = BitmapFont::graphics();
    for (const char byte : text) {
      // The cast keeps bytes from 0x80 up from turning negative where char is signed.
      const char32_t character = unicodeOf(page_, static_cast<unsigned char>(byte));
      for (int y = 0; y < font.height(); ++y) {
        for (int x = 0; x < font.width(); ++x) {
          if (!font.lit(character, x, y)) continue;
          canvas_.fill(left + x * textSize_, top + y * textSize_, left + (x + 1) * textSize_ - 1,
                       top + (y + 1) * textSize_ - 1, colour_);
        }
      }
      left += font.width() * textSize_;
    }
  }

  CodePage page_;
  RipCanvas canvas_;
  // The scene's clipping rectangle, kept here because the canvas's own is widened while text is
  // painted.
  std::array<int, 4> viewport_{0, 0, RipCanvas::kWidth - 1, RipCanvas::kHeight - 1};
  int viewportX_ = 0, viewportY_ = 0;
  int colour_ = 15;
  std::uint16_t linePattern_ = 0xFFFF;
  int thickness_ = 1;
  FillPattern fillPattern_{};
  int fillColour_ = 15;
  int textSize_ = 1;
  std::optional<TextWindow> textWindow_;
  // Null exactly when textWindow_ is empty.
  std::unique_ptr<TerminalGrid> grid_;
  // Set while the grid has text that the canvas has not been given yet.
  bool textWritten_ = false;
  // Set at the first pause macro and not cleared again: later text is dropped, while commands
  // still draw.
  bool paused_ = false;
  std::vector<std::string> unknown_;
};

}  // namespace

RipPicture drawRipPicture(std::string_view ripScreen, CodePage page) {
  RipDrawing drawing(page);
  // The order matters, since a command first paints the text that came before it.
  for (const RipLine& line : ripLines(ripScreen)) {
    if (line.isText) {
      drawing.show(line.text);
    } else {
      for (const RipCommand& command : line.commands) drawing.run(command);
    }
  }
  return drawing.finish();
}

}  // namespace sagmax
