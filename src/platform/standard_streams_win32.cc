#include <windows.h>

#include "platform/handle_writer_win32.h"
#include "platform/standard_streams.h"

namespace sagmax {

// WriteFile, not the C runtime's streams: those turn every LF into CR LF.
bool writeStandardOutput(std::string_view bytes) {
  return writeWhole(::GetStdHandle(STD_OUTPUT_HANDLE), bytes);
}

void writeStandardError(std::string_view bytes) {
  (void)writeWhole(::GetStdHandle(STD_ERROR_HANDLE), bytes);
}

// A console is the terminal; the NUL device, which the C runtime's isatty also counts as one,
// is not.
bool standardErrorIsTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace sagmax
