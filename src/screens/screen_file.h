#pragma once

#include <string>
#include <vector>

#include "platform/file.h"

namespace sagmax {

// Writes each line followed by CR LF into a file just opened for writing, close checked.
void writeLines(File file, const std::vector<std::string>& lines);

// The screen file's bytes: each line followed by CR LF.
std::string screenText(const std::vector<std::string>& lines);

// Creates or empties the file at path and writes each line followed by CR LF, close checked.
void writeScreenFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace sagmax
