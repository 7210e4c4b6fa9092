#pragma once

#include <string>

#ifdef _WIN32
#include "platform/system_error_win32.h"
#else
#include <cerrno>
#include <cstring>
#endif

namespace sagmax {

// The system's reason, as a cause gives it, for a path whose directory does not exist.
inline std::string missingDirectoryReason() {
#ifdef _WIN32
  return systemMessage(ERROR_PATH_NOT_FOUND);
#else
  return std::strerror(ENOENT);
#endif
}

// The system's reason, as a cause gives it, for a file that does not exist.
inline std::string missingFileReason() {
#ifdef _WIN32
  return systemMessage(ERROR_FILE_NOT_FOUND);
#else
  return std::strerror(ENOENT);
#endif
}

// What --check's advice says, in its parentheses, turns a UTF-8 file into the code page.
inline std::string recodingAdviceText(int codePage) {
#ifdef _WIN32
  (void)codePage;
  return "save the quotes as UTF-8 and run sagmax --import on them, or on a file saved as ANSI "
         "sagmax --import --from WINDOWS-1252";
#else
  return "iconv -f UTF-8 -t CP" + std::to_string(codePage) + "//TRANSLIT";
#endif
}

}  // namespace sagmax
