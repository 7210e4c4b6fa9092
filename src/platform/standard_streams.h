#pragma once

#include <string_view>

namespace sagmax {

// Writes the bytes to standard output unchanged (no line-end translation); false when any of
// them cannot be written.
bool writeStandardOutput(std::string_view bytes);

// Writes the bytes to standard error unchanged; a failure is ignored, since nowhere is left to
// report it.
void writeStandardError(std::string_view bytes);

// True when standard error is the operator's terminal (or console) rather than a file or pipe.
bool standardErrorIsTerminal();

}  // namespace sagmax
