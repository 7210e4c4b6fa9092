#pragma once

#include <string>
#include <vector>

#include "input/config.h"
#include "input/entry.h"

namespace sagmax {

// The MONO screen's 20 lines, without line ends: heading, star and the boxed entry in plain
// code-page-437 text.
std::vector<std::string> monoScreenLines(const Config& config, const Entry& entry);

// Writes the MONO screen to config.monoPath, each line ended by CR LF.
void writeMonoScreen(const Config& config, const Entry& entry);

}  // namespace sagmax
