#pragma once

#include <string>

#include "text/code_page.h"

namespace sagmax {

// What one look at the screens shows: the three screens' bytes as a run writes them, and where
// a run would write each.
struct PreviewScreens {
  // The key line of the entry shown, for instance "17:".
  std::string entryKey;
  // The MONO and ANSI screens' bytes, each line ended by CR LF.
  std::string mono;
  std::string ansi;
  // The RIP screen's bytes: the header and then the body.
  std::string rip;
  // The destinations a run writes them to, as the configuration names them.
  std::string monoPath;
  std::string ansiPath;
  std::string ripPath;
  // The code page the callers' terminals show the bytes in.
  CodePage codePage = CodePage::k437;
  // The cause a run fails with on these files, before it writes a screen; empty when a run
  // writes them.
  std::string runFailure;
};

// One self-contained HTML page that shows the MONO and ANSI screens as an 80 x 25 text terminal
// shows them and the RIP screen as a RIPscrip terminal draws it. It loads nothing: its styles
// are inline, and the RIP picture is inline SVG.
std::string previewPage(const PreviewScreens& screens);

}  // namespace sagmax
