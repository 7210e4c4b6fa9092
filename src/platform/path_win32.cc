#include <windows.h>

#include "platform/path.h"

namespace sagmax {

bool isPathSeparator(char c) { return c == '/' || c == '\\' || c == ':'; }

bool sameName(const std::string& a, const std::string& b) {
  // The program's own names are plain ASCII, and so is the case folding they need.
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

PathFacts inspectPath(const std::string& path) {
  PathFacts facts;
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return facts;
  facts.exists = true;
  facts.isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // A folder's read-only mark does not keep new files out of it; a file's keeps writes out.
  facts.writable = facts.isFolder || (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  return facts;
}

}  // namespace sagmax
