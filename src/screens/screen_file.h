#pragma once

#include <string>
#include <vector>

namespace sagmax {

// Creates or empties the file at path and writes each line followed by CR LF, close checked.
void writeScreenFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace sagmax
