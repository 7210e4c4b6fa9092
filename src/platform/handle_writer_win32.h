#pragma once

#include <windows.h>

#include <string_view>

namespace sagmax {

// Writes all the bytes to a file, pipe or console handle, unchanged; false when any of them
// cannot be written.
bool writeWhole(HANDLE handle, std::string_view bytes);

}  // namespace sagmax
