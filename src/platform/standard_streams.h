#pragma once

#include <string_view>

namespace sagmax {

// Opens each standard stream that is closed (a missing handle on Windows) on the null device,
// before any other file is opened: otherwise the next file opened would take its number, and
// a line meant for standard error would be written into that file. False when the null device
// cannot be opened.
bool openClosedStandardStreams();

// Writes the bytes to standard output unchanged (no line-end translation), and to a Windows
// console as the characters their UTF-8 stands for; false when any of them cannot be written.
bool writeStandardOutput(std::string_view bytes);

// Writes the bytes to standard error as above; a failure is ignored, since nowhere is left to
// report it.
void writeStandardError(std::string_view bytes);

// True when standard error is the operator's terminal (or console) rather than a file or pipe.
bool standardErrorIsTerminal();

// True when standard output is a terminal (or console) rather than a file or pipe.
bool standardOutputIsTerminal();

}  // namespace sagmax
