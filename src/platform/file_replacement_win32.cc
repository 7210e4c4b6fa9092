#include <windows.h>

#include <string>

#include "platform/failure.h"
#include "platform/file_replacement.h"
#include "platform/system_error_win32.h"

namespace sagmax {

// Only a symbolic link (a reparse point) leads elsewhere; any other name stays as given.
std::string replacedFileOf(const std::string& name) {
  const DWORD attributes = ::GetFileAttributesA(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return name;
  }
  const HANDLE handle =
      ::CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) failWithLastError("cannot follow the link " + quoted(name));
  char path[MAX_PATH * 4];
  const DWORD length = ::GetFinalPathNameByHandleA(handle, path, sizeof path, FILE_NAME_NORMALIZED);
  ::CloseHandle(handle);
  if (length == 0 || length >= sizeof path) {
    failWithLastError("cannot follow the link " + quoted(name));
  }
  return std::string(path, length);
}

FileReplacement::FileReplacement(const std::string& name, Durability durability)
    : durability_(durability),
      target_(replacedFileOf(name)),
      temporaryName_(target_ + kReplacementSuffix) {
  try {
    file_ = createOwn(temporaryName_);
  } catch (const Failure&) {
    // Made (or a killed run's taken over) and then failed: it is the program's own, and goes.
    // Anything else at the name (a link, a folder) was never opened, and stays.
    const DWORD attributes = ::GetFileAttributesA(temporaryName_.c_str());
    constexpr DWORD kNotAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotAFile) == 0) {
      ::DeleteFileA(temporaryName_.c_str());
    }
    throw;
  }
}

FileReplacement::~FileReplacement() {
  if (committed_) return;
  file_ = File();
  ::DeleteFileA(temporaryName_.c_str());
}

void FileReplacement::commit() {
  // Write-through: the rename is on the disk when the call returns.
  const DWORD throughToDisk = durability_ == Durability::kOnDisk ? MOVEFILE_WRITE_THROUGH : 0;
  if (!::MoveFileExA(temporaryName_.c_str(), target_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | throughToDisk)) {
    failWithLastError("cannot rename " + quoted(temporaryName_) + " to " + quoted(target_));
  }
  committed_ = true;
}

}  // namespace sagmax
