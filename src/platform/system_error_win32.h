#pragma once

#include <windows.h>

#include <string>

namespace sagmax {

// The system's text for a Windows error code, on one line: "Access is denied." for 5.
std::string systemMessage(DWORD error);

// Throws a Failure whose reason is the text of GetLastError().
[[noreturn]] void failWithLastError(const std::string& what);

}  // namespace sagmax
