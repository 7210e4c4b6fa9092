#include <windows.h>

#include <string>

#include "platform/break_signal.h"
#include "platform/failure.h"
#include "platform/file.h"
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

namespace {

// Makes the temporary file as mkstemp does: a random name, created only where nothing is, and
// drawn again while the name is taken.
File createTemporary(const std::string& target, std::string& name) {
  constexpr int kTries = 100;
  for (int tried = 0;; ++tried) {
    name = replacementCandidate(target);
    const HANDLE handle = ::CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return File(::HandleToLong(handle), name);
    if (::GetLastError() != ERROR_FILE_EXISTS || tried + 1 == kTries) {
      failWithLastError("cannot open " + quoted(name));
    }
  }
}

}  // namespace

FileReplacement::FileReplacement(const std::string& name, Durability durability)
    : durability_(durability), target_(replacedFileOf(name)) {
  pollBreak();
  file_ = createTemporary(target_, temporaryName_);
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
