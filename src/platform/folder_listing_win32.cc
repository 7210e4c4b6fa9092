#include <windows.h>

#include "platform/failure.h"
#include "platform/folder_listing.h"
#include "platform/system_error_win32.h"
#include "platform/wide_path_win32.h"

namespace sagmax {

std::vector<std::string> regularFilesIn(const std::string& folderPart) {
  const std::string folder = folderPart.empty() ? "." : folderPart;
  WIN32_FIND_DATAW found{};
  const HANDLE listing = ::FindFirstFileExW(widePath(folderPart + "*").c_str(), FindExInfoBasic,
                                            &found, FindExSearchNameMatch, nullptr, 0);
  std::vector<std::string> names;
  if (listing == INVALID_HANDLE_VALUE) {
    // A drive's root lists neither "." nor "..": an empty one has no name at all.
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return names;
    failWithLastError("cannot list the folder " + quoted(folder));
  }
  // A link (a reparse point) leads elsewhere, and a device is no file of a folder.
  constexpr DWORD kNotRegular =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
  do {
    if ((found.dwFileAttributes & kNotRegular) == 0) {
      names.push_back(narrowPath(found.cFileName));
    }
  } while (::FindNextFileW(listing, &found));
  const DWORD error = ::GetLastError();
  ::FindClose(listing);
  if (error != ERROR_NO_MORE_FILES) {
    ::SetLastError(error);
    failWithLastError("cannot list the folder " + quoted(folder));
  }
  return names;
}

}  // namespace sagmax
