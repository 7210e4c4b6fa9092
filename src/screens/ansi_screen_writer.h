#pragma once

#include <string>
#include <vector>

#include "input/config.h"
#include "input/entry.h"

namespace sagmax {

// The ANSI screen's 20 lines, without line ends: the MONO screen's picture, coloured and placed
// with ANSI control sequences.
std::vector<std::string> ansiScreenLines(const Config& config, const Entry& entry);

// Writes the ANSI screen to config.ansiPath, each line ended by CR LF.
void writeAnsiScreen(const Config& config, const Entry& entry);

}  // namespace sagmax
