#include "platform/system_error_win32.h"

#include "platform/failure.h"

namespace sagmax {

std::string systemMessage(DWORD error) {
  char* text = nullptr;
  const DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&text), 0,
      nullptr);
  if (length == 0 || text == nullptr) return "error " + std::to_string(error);
  std::string message(text, length);
  ::LocalFree(text);
  // The system ends its texts with CR LF (Wine with CR CR LF); a cause is one line, so every line
  // end goes, and so does the space some texts put before it. The text's own full stop stays.
  while (!message.empty() &&
         (message.back() == '\r' || message.back() == '\n' || message.back() == ' ')) {
    message.pop_back();
  }
  for (char& c : message) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return message;
}

void failWithLastError(const std::string& what) {
  const DWORD error = ::GetLastError();
  throw Failure(what, systemMessage(error));
}

}  // namespace sagmax
