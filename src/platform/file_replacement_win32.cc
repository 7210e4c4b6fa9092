#include <windows.h>

#include <string>

#include "platform/failure.h"
#include "platform/file_replacement.h"
#include "platform/system_error_win32.h"
#include "platform/wide_path_win32.h"

namespace sagmax {

// Only a symbolic link (a reparse point) leads elsewhere; any other name stays as given.
std::string replacedFileOf(const std::string& name) {
  const DWORD attributes = ::GetFileAttributesW(widePath(name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return name;
  }
  const HANDLE handle = ::CreateFileW(widePath(name).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) failWithLastError("cannot follow the link " + quoted(name));
  wchar_t path[MAX_PATH * 4];
  const DWORD room = sizeof path / sizeof path[0];
  const DWORD length = ::GetFinalPathNameByHandleW(handle, path, room, FILE_NAME_NORMALIZED);
  ::CloseHandle(handle);
  if (length == 0 || length >= room) failWithLastError("cannot follow the link " + quoted(name));
  return narrowPath(std::wstring(path, length));
}

FileReplacement::FileReplacement(const std::string& name, Durability durability)
    : durability_(durability),
      target_(replacedFileOf(name)),
      temporaryName_(target_ + kReplacementSuffix) {
  file_ = createOwn(temporaryName_);
}

FileReplacement::~FileReplacement() {
  if (committed_) return;
  file_ = File();
  ::DeleteFileW(widePath(temporaryName_).c_str());
}

void FileReplacement::commit() {
  // Write-through: the rename is on the disk when the call returns.
  const DWORD throughToDisk = durability_ == Durability::kOnDisk ? MOVEFILE_WRITE_THROUGH : 0;
  if (!::MoveFileExW(widePath(temporaryName_).c_str(), widePath(target_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | throughToDisk)) {
    failWithLastError("cannot rename " + quoted(temporaryName_) + " to " + quoted(target_));
  }
  committed_ = true;
}

}  // namespace sagmax
