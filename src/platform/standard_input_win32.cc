#include <windows.h>

#include "platform/break_signal.h"
#include "platform/failure.h"
#include "platform/standard_input.h"
#include "platform/system_error_win32.h"

namespace sagmax {

std::string readStandardInput() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  std::string bytes;
  // No standard input at all reads as empty, as /dev/null would.
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return bytes;
  char buffer[64 * 1024];
  for (;;) {
    pollBreak();
    DWORD got = 0;
    if (!::ReadFile(input, buffer, sizeof buffer, &got, nullptr)) {
      // A pipe whose writer has gone is at its end.
      if (::GetLastError() == ERROR_BROKEN_PIPE) return bytes;
      failWithLastError("cannot read standard input");
    }
    if (got == 0) return bytes;
    bytes.append(buffer, got);
  }
}

}  // namespace sagmax
