#pragma once

#include <string>

namespace sagmax {

// Reads standard input to its end, bytes unchanged (no line-end translation). Fails with
// "cannot read standard input" and the system's reason; the break key ends the wait.
std::string readStandardInput();

}  // namespace sagmax
