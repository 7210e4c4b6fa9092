// FILE_RENAME_INFO's flags and FileRenameInfoEx are Windows 10 1607's; an older system
// refuses the call, and the plain rename is used.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A000002
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/break_signal.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "platform/file_replacement.h"
#include "platform/path.h"
#include "platform/system_error_win32.h"
#include "platform/wide_path_win32.h"

namespace sagmax {

// Only a symbolic link (a reparse point) leads elsewhere; any other name stays as given.
std::string replacedFileOf(const std::string& given) {
  // "name::$DATA" is the file itself, and the temporary file is made beside it.
  const std::string name = withoutMainStream(given);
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

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The rename that replaces a file another program holds open, as NTFS has it since Windows 10
// 1607: the old file stays for its readers, without a name, until the last of them closes it.
// The new name is the target's last name as Win32 resolves it, which the file is given in the
// folder it is in; from and to are in one folder.
// With throughToDisk the rename is on the disk when it returns, as MOVEFILE_WRITE_THROUGH has it.
bool renameOntoOpenFile(const std::wstring& from, const std::wstring& to, bool throughToDisk) {
  std::vector<wchar_t> full(MAX_PATH);
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(to.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return false;
    if (length < full.size()) break;
    full.resize(length + 1);
  }
  const std::wstring resolved(full.data());
  const std::wstring name = resolved.substr(resolved.find_last_of(L"\\/") + 1);
  if (name.empty()) return false;
  const DWORD access = DELETE | SYNCHRONIZE | (throughToDisk ? GENERIC_WRITE : 0);
  const HANDLE handle = ::CreateFileW(from.c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const DWORD bytes = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + bytes);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = bytes;
  std::memcpy(rename->FileName, name.data(), bytes);
  const bool renamed = ::SetFileInformationByHandle(handle, FileRenameInfoEx, rename,
                                                    static_cast<DWORD>(buffer.size())) != 0;
  // The rename is done whether or not the flush succeeds; a flush that fails is a disk's fault
  // that the next write of the file meets.
  if (renamed && throughToDisk) ::FlushFileBuffers(handle);
  ::CloseHandle(handle);
  return renamed;
}

// Puts from in to's place: first as above, and where the system or the disk does not offer
// that (FAT, a network share, Wine), by the rename that fails onto a file held open.
void replaceFile(const std::string& from, const std::string& to, DWORD flags) {
  const std::wstring source = widePath(from);
  const std::wstring target = widePath(to);
  if (renameOntoOpenFile(source, target, (flags & MOVEFILE_WRITE_THROUGH) != 0)) return;
  if (!::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | flags)) {
    failWithLastError("cannot rename " + quoted(from) + " to " + quoted(to));
  }
}

// Makes the temporary file as mkstemp does: a random name, created only where nothing is, and
// drawn again while the name is taken.
File createTemporary(const std::string& target, std::string& name) {
  constexpr int kTries = 100;
  for (int tried = 0;; ++tried) {
    name = replacementCandidate(target);
    const HANDLE handle = ::CreateFileW(widePath(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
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
  // Made only where nothing was, so a failure here leaves nothing of ours behind.
  file_ = createTemporary(target_, temporaryName_);
}

FileReplacement::~FileReplacement() {
  if (!keptName_.empty()) ::DeleteFileW(widePath(keptName_).c_str());
  if (committed_) return;
  file_ = File();
  ::DeleteFileW(widePath(temporaryName_).c_str());
}

void FileReplacement::commit() {
  // Write-through: the rename is on the disk when the call returns.
  replaceFile(temporaryName_, target_,
              durability_ == Durability::kOnDisk ? MOVEFILE_WRITE_THROUGH : 0);
  committed_ = true;
}

void FileReplacement::keepOld() {
  // A folder cannot be replaced at all: its rename fails, and it was never changed.
  const PathFacts old = inspectPath(target_);
  if (old.exists && !old.isFolder) {
    // Under a staged name of its own, which a run cut short leaves for --check to name.
    File kept = createTemporary(target_, keptName_);
    File screen = openReadShared(target_);
    std::vector<char> buffer(1 << 16);
    while (const std::size_t got = screen.read(buffer.data(), buffer.size())) {
      kept.write(buffer.data(), got);
    }
    screen.close();
    kept.close();
  }
  keepsOld_ = true;
}

bool FileReplacement::rollBack() {
  if (!committed_ || !keepsOld_) return false;
  if (keptName_.empty()) return ::DeleteFileW(widePath(target_).c_str()) != 0;
  try {
    replaceFile(keptName_, target_, 0);
  } catch (const Failure&) {
    return false;
  }
  keptName_.clear();
  return true;
}

}  // namespace sagmax
