#include <windows.h>

#include <string_view>

#include "platform/failure.h"
#include "platform/path.h"
#include "platform/system_error_win32.h"
#include "platform/wide_path_win32.h"

namespace sagmax {

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

namespace {

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::size_t rootLengthOf(const std::string& path) {
  std::size_t root = 0;
  // "\\?\" takes the rest as it stands and "\\.\" names the device space; both may come
  // before a drive.
  if (path.size() >= 4 && isPathSeparator(path[0]) && isPathSeparator(path[1]) &&
      (path[2] == '?' || path[2] == '.') && isPathSeparator(path[3])) {
    root = 4;
  }
  if (path.size() >= root + 2 && isDriveLetter(path[root]) && path[root + 1] == ':') {
    root += 2;
    // "c:name" is relative to the drive's current folder, "c:\name" to its root.
    if (path.size() > root && isPathSeparator(path[root])) ++root;
    return root;
  }
  if (root == 0 && !path.empty() && isPathSeparator(path[0])) return 1;
  return root;
}

std::string storedName(const std::string& lastName) {
  std::size_t end = lastName.size();
  while (end > 0 && (lastName[end - 1] == '.' || lastName[end - 1] == ' ')) --end;
  return lastName.substr(0, end);
}

std::string reservedDeviceOf(const std::string& path) {
  std::string name = lastNameOf(path);
  if (!name.empty() && name.back() == ':') name.pop_back();
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (name == "NUL" || name == "CON" || name == "PRN" || name == "AUX") return name;
  const bool numbered = name.size() == 4 && name[3] >= '1' && name[3] <= '9' &&
                        (name.compare(0, 3, "COM") == 0 || name.compare(0, 3, "LPT") == 0);
  return numbered ? name : std::string();
}

// Only with backslashes: "//?/" is made a path like any other.
bool takenAsWritten(const std::string& path) { return path.starts_with("\\\\?\\"); }

std::string withoutMainStream(const std::string& path) {
  constexpr std::string_view kMainStream = "::$DATA";
  if (path.size() <= kMainStream.size()) return path;
  const std::size_t at = path.size() - kMainStream.size();
  for (std::size_t i = 0; i < kMainStream.size(); ++i) {
    char c = path[at + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kMainStream[i]) return path;
  }
  return path.substr(0, at);
}

bool namesDataStream(const std::string& path) {
  const std::string name = lastNameOf(withoutMainStream(path));
  const std::size_t colon = name.find(':');
  if (colon == std::string::npos) return false;
  // "COM1:" is the port itself, as in DOS.
  return !(colon + 1 == name.size() && !reservedDeviceOf(path).empty());
}

// A name that cannot exist (a bad drive, a character Win32 refuses in names) has nothing at it
// either.
bool meansNothingThere(int error) {
  switch (static_cast<DWORD>(error)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_NETPATH:
      return true;
    default:
      return false;
  }
}

PathFacts inspectPath(const std::string& path) {
  PathFacts facts;
  const DWORD attributes = ::GetFileAttributesW(widePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (meansNothingThere(static_cast<int>(::GetLastError()))) return facts;
    failWithLastError("cannot look at " + quoted(path));
  }
  facts.exists = true;
  facts.isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // A folder's read-only mark does not keep new files out of it; a file's keeps writes out.
  facts.writable = facts.isFolder || (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  return facts;
}

}  // namespace sagmax
