#pragma once

#include <optional>
#include <string_view>

#include "text/line_reader.h"

namespace sagmax {

// How a line of the entry file reads to the operator who wrote it, where that differs from how
// a run reads it.

// For a line that is no key line of any number but looks like one ("017:", "17 :", "+17:",
// "40000:", "2::"): the number it seems to mean, held at 99999 once past that.
std::optional<long> seemingKeyNumber(std::string_view line);

// The two line ends around an empty line, named ("CR CR LF"), when together they are one line
// end an editor shows and the reader takes as two: the empty line between them is nothing the
// operator wrote. Nothing for two ordinary line ends, such as those around a blank line.
const char* splitLineEnd(LineEnd before, LineEnd after);

}  // namespace sagmax
