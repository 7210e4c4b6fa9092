#pragma once

#include <string>
#include <vector>

#include "input/config.h"
#include "input/entry.h"

namespace sagmax {

// The MONO screen's 20 lines, without line ends: heading, star and the boxed entry in plain
// code-page-437 text.
std::vector<std::string> monoScreenLines(const Config& config, const Entry& entry);

// The MONO screen file's bytes, as a run writes them: each line ended by CR LF.
std::string monoScreen(const Config& config, const Entry& entry);

}  // namespace sagmax
