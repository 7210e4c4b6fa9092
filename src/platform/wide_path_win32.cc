#include "platform/wide_path_win32.h"

#include <windows.h>

namespace sagmax {
namespace {

// The text in the code page, or nothing when the code page refuses it as invalid.
bool convertFrom(UINT codePage, DWORD flags, const std::string& text, std::wstring& wide) {
  const int size = static_cast<int>(text.size());
  const int length = ::MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  if (length <= 0) return false;
  wide.assign(static_cast<std::size_t>(length), L'\0');
  return ::MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length) == length;
}

}  // namespace

std::wstring widePath(const std::string& path) {
  std::wstring wide;
  if (path.empty()) return wide;
  if (convertFrom(CP_UTF8, MB_ERR_INVALID_CHARS, path, wide)) return wide;
  // The ANSI code page has a character for every byte, or a stand-in for the few it leaves
  // undefined; such a name is then not found, as it would not be by the ANSI interfaces.
  convertFrom(CP_ACP, 0, path, wide);
  return wide;
}

bool withinPathLimit(const std::wstring& path) {
  if (path.rfind(L"\\\\?\\", 0) == 0) return true;
  // With no room given, the length returned counts the terminating NUL.
  const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed <= MAX_PATH) return true;
  ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
  return false;
}

std::string narrowPath(const std::wstring& path) {
  if (path.empty()) return std::string();
  const int size = static_cast<int>(path.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, path.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string text(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, path.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

}  // namespace sagmax
