#include <windows.h>

#include "platform/handle_writer_win32.h"
#include "platform/standard_streams.h"

namespace sagmax {

bool openClosedStandardStreams() {
  for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const HANDLE handle = ::GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
    const DWORD access = which == STD_INPUT_HANDLE ? GENERIC_READ : GENERIC_WRITE;
    const HANDLE null = ::CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (null == INVALID_HANDLE_VALUE || !::SetStdHandle(which, null)) return false;
  }
  return true;
}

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

bool standardOutputIsTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

}  // namespace sagmax
