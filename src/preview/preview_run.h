#pragma once

#include <optional>
#include <string_view>

#include "text/code_page.h"

namespace sagmax {

// sagmax --preview [N]: reads the current directory's files as a run does and writes to standard
// output the HTML page of the screens that a run picking entry N would write, or without N the
// entry a run would pick now. It writes no file. It fails, with no page, when N is not a number
// no run can pick, when the configuration or the entry cannot be read as a run reads them, and
// when standard output is a terminal (the page is for a browser). Where a run would fail before
// writing a screen, the page says so at its top with the run's cause, and then fails with it.
// The page shows the screens as the callers of a code page see them.
void previewScreens(std::optional<std::string_view> entryNumber,
                    CodePage codePage = CodePage::k437);

}  // namespace sagmax
