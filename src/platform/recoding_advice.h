#pragma once

#include <string>

namespace sagmax {

// How a sysop on this system turns a file saved in UTF-8 into code page codePage, said in the
// parentheses of --check's advice: iconv's command on POSIX; on Windows, which has no such
// command, the program's own import.
std::string recodingAdvice(int codePage);

}  // namespace sagmax
