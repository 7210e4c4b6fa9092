#include "platform/system_error_win32.h"

#include "platform/failure.h"
#include "platform/wide_path_win32.h"

namespace sagmax {

std::string systemMessage(DWORD error) {
  // Wide, so a system that words its texts in another language gives them as UTF-8 like the
  // rest of the program's causes.
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text),
      0, nullptr);
  if (length == 0 || text == nullptr) return "error " + std::to_string(error);
  std::string message = narrowPath(std::wstring(text, length));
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
