#pragma once

#include <string>

namespace sagmax {

// Reads a whole file into memory and closes it again, so that the next file can be opened.
std::string readWholeFile(const std::string& name);

}  // namespace sagmax
