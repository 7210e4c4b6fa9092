#pragma once

#include <optional>
#include <string_view>

#include "session/exit_status.h"
#include "text/code_page.h"

namespace sagmax {

// sagmax --preview [N]: reads the current directory's files as a run does and writes to standard
// output the HTML page of the screens that a run picking entry N would write, or without N the
// entry a run would pick now. It writes no file. The status is ExitFailure, with the cause on
// standard error and no page, when N is not a number no run can pick, when a file cannot be
// read as a run reads it, and when standard output is a terminal (the page is for a browser).
// The page shows the screens as the callers of a code page see them.
ExitStatus previewScreens(std::optional<std::string_view> entryNumber,
                          CodePage codePage = CodePage::k437);

}  // namespace sagmax
