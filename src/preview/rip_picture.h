#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/code_page.h"

namespace sagmax {

// The RIP screen as a RIPscrip terminal shows it.
struct RipPicture {
  // One inline <svg> element with viewBox="0 0 640 350", the EGA graphics screen.
  std::string svg;
  // Each command the drawing does not know or cannot read, as written, in the order met.
  std::vector<std::string> unknownCommands;
};

// Draws a RIP screen, the header's bytes followed by the body's as a run writes them: the
// header's scene commands, and the body's text lines in the text window, as the caller sees them
// when the board stops at the body's pause. Text is drawn in the glyphs of the code page the
// callers' terminals show.
RipPicture drawRipPicture(std::string_view ripScreen, CodePage page = CodePage::k437);

}  // namespace sagmax
