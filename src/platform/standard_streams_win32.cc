#include <windows.h>

#include "platform/handle_writer_win32.h"
#include "platform/standard_streams.h"
#include "platform/wide_path_win32.h"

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

namespace {

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
}

// The program's texts are UTF-8, and a console shows bytes in its own code page (437, say),
// where UTF-8 turns into line characters: so a console is given the characters themselves.
// Text that is no UTF-8 (a path as Notepad's "ANSI" saved it) is read as paths are. A file or
// a pipe gets the bytes as they are, through WriteFile, not the C runtime's streams: those
// turn every LF into CR LF.
bool writeText(HANDLE handle, std::string_view bytes) {
  if (!isConsole(handle)) return writeWhole(handle, bytes);
  const std::wstring text = widePath(std::string(bytes));
  const wchar_t* data = text.data();
  std::size_t size = text.size();
  while (size > 0) {
    // A console takes at most 64 KiB in one write.
    const DWORD chunk = size > 0x8000 ? 0x8000 : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!::WriteConsoleW(handle, data, chunk, &done, nullptr) || done == 0) return false;
    data += done;
    size -= done;
  }
  return true;
}

}  // namespace

bool writeStandardOutput(std::string_view bytes) {
  return writeText(::GetStdHandle(STD_OUTPUT_HANDLE), bytes);
}

void writeStandardError(std::string_view bytes) {
  (void)writeText(::GetStdHandle(STD_ERROR_HANDLE), bytes);
}

// A console is the terminal; the NUL device, which the C runtime's isatty also counts as one,
// is not.
bool standardErrorIsTerminal() { return isConsole(::GetStdHandle(STD_ERROR_HANDLE)); }

bool standardOutputIsTerminal() { return isConsole(::GetStdHandle(STD_OUTPUT_HANDLE)); }

}  // namespace sagmax
