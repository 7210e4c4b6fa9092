#include <windows.h>

#include "platform/path.h"

namespace sagmax {

bool isPathSeparator(char c) { return c == '/' || c == '\\' || c == ':'; }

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
