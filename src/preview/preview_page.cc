#include "preview/preview_page.h"

#include <string_view>

#include "preview/rip_canvas.h"
#include "preview/rip_picture.h"
#include "preview/terminal_grid.h"
#include "text/code_page.h"
#include "text/utf8.h"

namespace sagmax {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

// Every cell has the same box, so box lines meet and columns stand under each other whatever
// font the browser finds for a character. Blinking text blinks as a PC's does, about twice a
// second; a reader who has asked for less motion sees it steady.
constexpr std::string_view kStyle =
    "body{margin:16px;background:#1C1C1C;color:#DDDDDD;font:15px/1.4 sans-serif}"
    "h1{font-size:20px;margin:0 0 8px}"
    "h2{font-size:17px;margin:24px 0 8px}"
    "code{font-family:monospace}"
    ".s{display:inline-block;color:#AAAAAA;background:#000000}"
    ".s div{display:flex;height:20px}"
    ".s i{flex:none;width:10px;height:20px;font:normal 17px/20px \"DejaVu Sans Mono\","
    "Consolas,\"Courier New\",monospace;white-space:pre;text-align:center;overflow:visible}"
    ".k{animation:k 1066ms step-end infinite}"
    "@keyframes k{50%{color:transparent}}"
    "@media (prefers-reduced-motion:reduce){.k{animation:none}}"
    "#rip svg{display:block;width:640px;height:350px}";

void appendEscaped(std::string& html, char32_t character) {
  switch (character) {
    case U'&':
      html += "&amp;";
      return;
    case U'<':
      html += "&lt;";
      return;
    case U'>':
      html += "&gt;";
      return;
    case U'"':
      html += "&quot;";
      return;
    default:
      appendUtf8(html, character);
  }
}

// Text from the operator's files, in the callers' code page, as HTML text.
std::string escaped(std::string_view bytes, CodePage page) {
  std::string html;
  for (const char byte : bytes)
    appendEscaped(html, unicodeOf(page, static_cast<unsigned char>(byte)));
  return html;
}

void appendStyle(std::string& html) {
  html += "<style>";
  html += kStyle;
  for (int colour = 0; colour < 16; ++colour) {
    const std::string number = std::to_string(colour);
    // The text modes' 16 colours are the EGA graphics screen's palette.
    html += ".f" + number + "{color:" + paletteRgb(colour) + "}";
    html += ".b" + number + "{background:" + paletteRgb(colour) + "}";
  }
  html += "</style>";
}

// A screen as the 80 x 25 terminal shows it once all its bytes are written: a row of cells per
// line, each cell's colours in its classes (light grey on black when it has none).
void appendScreen(std::string& html, std::string_view id, std::string_view bytes, CodePage page) {
  TerminalGrid grid(kColumns, kRows, page);
  grid.write(bytes);
  html += "<div class=\"s\" id=\"";
  html += id;
  html += "\">";
  for (int row = 0; row < grid.rows(); ++row) {
    html += "<div>";
    for (int column = 0; column < grid.columns(); ++column) {
      const TerminalCell& cell = grid.cell(row, column);
      std::string classes;
      if (cell.foreground != 7) classes += "f" + std::to_string(cell.foreground);
      if (cell.background != 0)
        classes += (classes.empty() ? "b" : " b") + std::to_string(cell.background);
      if (cell.blink) classes += classes.empty() ? "k" : " k";
      html += classes.empty() ? "<i>" : "<i class=\"" + classes + "\">";
      appendEscaped(html, cell.character);
      html += "</i>";
    }
    html += "</div>";
  }
  html += "</div>";
}

void appendRipScreen(std::string& html, std::string_view bytes, CodePage page) {
  const RipPicture picture = drawRipPicture(bytes, page);
  html += "<div id=\"rip\">";
  html += picture.svg;
  html += "</div>";
  if (picture.unknownCommands.empty()) {
    html += "<p>Every RIPscrip command of the screen is drawn.</p>";
    return;
  }
  html += "<p>RIPscrip commands not drawn here, as written:</p><ul id=\"unknown\">";
  for (const std::string& command : picture.unknownCommands) {
    html += "<li><code>" + escaped(command, page) + "</code></li>";
  }
  html += "</ul>";
}

}  // namespace

std::string previewPage(const PreviewScreens& screens) {
  const CodePage page = screens.codePage;
  const std::string key = escaped(screens.entryKey, page);
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<title>sagmax: the screens of entry " + key + "</title>\n";
  appendStyle(html);
  html += "\n</head>\n<body>\n";
  html += "<h1>The screens of entry <code>" + key + "</code></h1>\n";
  const std::string inCodePage =
      page == CodePage::k437 ? "" : " in code page " + std::to_string(static_cast<int>(page));
  if (screens.runFailure.empty()) {
    html += "<p>As a run that picks this entry writes them, and as callers see them" + inCodePage +
            ".</p>\n";
  } else {
    html +=
        "<p id=\"run-fails\"><strong>A run with these files fails and writes none of these "
        "screens:</strong> <code>" +
        escaped(screens.runFailure, page) +
        "</code></p>\n<p>Below, as a run that picks this entry would write them once that "
        "is mended, and as callers would see them" +
        inCodePage + ".</p>\n";
  }
  html += "<h2>MONO screen: <code>" + escaped(screens.monoPath, page) + "</code></h2>\n";
  appendScreen(html, "mono", screens.mono, page);
  html += "\n<h2>ANSI screen: <code>" + escaped(screens.ansiPath, page) + "</code></h2>\n";
  appendScreen(html, "ansi", screens.ansi, page);
  html += "\n<h2>RIP screen: <code>" + escaped(screens.ripPath, page) + "</code></h2>\n";
  appendRipScreen(html, screens.rip, page);
  html += "\n</body>\n</html>\n";
  return html;
}

}  // namespace sagmax
