#include <windows.h>

#include <vector>

#include "platform/file_identity.h"
#include "platform/path.h"
#include "platform/system_error_win32.h"
#include "platform/wide_path_win32.h"

namespace sagmax {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Names are told apart without letter case; the program's own names are plain ASCII, and so
// is the folding they need.
std::string upperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

FileIdentity unknown(FileIdentity identity, DWORD error) {
  identity.kind = FileIdentity::Kind::kUnknown;
  identity.reason = systemMessage(error);
  identity.missingFolder =
      error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND || error == ERROR_DIRECTORY;
  return identity;
}

// The path as Win32 resolves it before it opens anything: the current folder of a drive for
// "c:name", "." and ".." taken away, '/' made '\', and the dots and spaces at the end of the
// last name dropped (except after "\\?\", which takes a path as it stands).
bool fullPathOf(const std::string& path, std::string& full) {
  const std::wstring wide = widePath(path);
  if (!withinPathLimit(wide)) return false;
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0) return false;
    if (length < buffer.size()) {
      full = narrowPath(std::wstring(buffer.data(), length));
      return true;
    }
    buffer.resize(length + 1);
  }
}

// Opens a file or folder only to look at it; backup semantics let a folder be opened too.
HANDLE openToLookAt(const std::string& name) {
  return ::CreateFileW(widePath(name).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::uint64_t indexOf(const BY_HANDLE_FILE_INFORMATION& information) {
  return (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
}

}  // namespace

FileIdentity identifyPath(const std::string& given) {
  // "name::$DATA" is the file by another spelling.
  const std::string path = withoutMainStream(given);
  FileIdentity identity;
  identity.createdAt = path;
  if (namesDataStream(path)) {
    identity.reason = "it names an alternate data stream of a file, not a file";
    return identity;
  }
  const DWORD attributes = ::GetFileAttributesW(widePath(path).c_str());
  identity.link =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  std::string full;
  if (!fullPathOf(path, full)) return unknown(identity, ::GetLastError());

  const HANDLE handle = openToLookAt(full);
  if (handle != INVALID_HANDLE_VALUE) {
    identity.kind = FileIdentity::Kind::kExisting;
    const DWORD type = ::GetFileType(handle);
    BY_HANDLE_FILE_INFORMATION information{};
    if (type == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &information)) {
      identity.device = information.dwVolumeSerialNumber;
      identity.index = indexOf(information);
      identity.folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      identity.regular = !identity.folder;
      identity.hardLinks = information.nNumberOfLinks;
    } else {
      // A device or a pipe has no index; its full name ("\\.\NUL") tells it from the others.
      identity.name = upperCase(full);
      identity.namedPipe = type == FILE_TYPE_PIPE;
      identity.nullDevice = identity.name == "\\\\.\\NUL";
    }
    ::CloseHandle(handle);
    return identity;
  }
  const DWORD error = ::GetLastError();
  if (error != ERROR_FILE_NOT_FOUND) return unknown(identity, error);

  // Nothing by that name yet: the file would be made in the folder, by its stored name.
  const std::string name = lastNameOf(full);
  if (name.empty()) return unknown(identity, ERROR_PATH_NOT_FOUND);
  const HANDLE folder = openToLookAt(directoryOf(full));
  if (folder == INVALID_HANDLE_VALUE) return unknown(identity, ::GetLastError());
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = ::GetFileInformationByHandle(folder, &information) != 0;
  const DWORD folderError = ::GetLastError();
  ::CloseHandle(folder);
  if (!known) return unknown(identity, folderError);
  identity.kind = FileIdentity::Kind::kToBeCreated;
  identity.device = information.dwVolumeSerialNumber;
  identity.index = indexOf(information);
  identity.name = upperCase(name);
  return identity;
}

}  // namespace sagmax
