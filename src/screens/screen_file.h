#pragma once

#include <string>
#include <vector>

namespace sagmax {

// The screen file's bytes: each line followed by CR LF.
std::string screenText(const std::vector<std::string>& lines);

}  // namespace sagmax
