#pragma once

#include <string>
#include <vector>

#include "input/config.h"
#include "input/entry.h"

namespace sagmax {

// The ANSI screen's 20 lines, without line ends: the MONO screen's picture, coloured and placed
// with ANSI control sequences.
std::vector<std::string> ansiScreenLines(const Config& config, const Entry& entry);

// The ANSI screen file's bytes, as a run writes them: each line ended by CR LF.
std::string ansiScreen(const Config& config, const Entry& entry);

}  // namespace sagmax
