#include <windows.h>

#include "platform/standard_streams.h"

namespace sagmax {
namespace {

// WriteFile, not the C runtime's streams: those turn every LF into CR LF.
bool writeAll(DWORD stream, std::string_view bytes) {
  const HANDLE handle = ::GetStdHandle(stream);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return false;
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    const DWORD chunk = size > 0x10000 ? 0x10000 : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!::WriteFile(handle, data, chunk, &done, nullptr) || done == 0) return false;
    data += done;
    size -= done;
  }
  return true;
}

}  // namespace

bool writeStandardOutput(std::string_view bytes) { return writeAll(STD_OUTPUT_HANDLE, bytes); }

void writeStandardError(std::string_view bytes) { (void)writeAll(STD_ERROR_HANDLE, bytes); }

// A console is the terminal; the NUL device, which the C runtime's isatty also counts as one,
// is not.
bool standardErrorIsTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace sagmax
