#pragma once

#include <string_view>

namespace sagmax {

// The last lines of sagmax --help: the exit statuses this system can give, and where the
// full documentation is found on it (the manual page, or the README.txt beside the program).
std::string_view usageEnding();

}  // namespace sagmax
