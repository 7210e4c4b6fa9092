#include "platform/path.h"

namespace sagmax {

std::string directoryOf(const std::string& path) {
  std::size_t end = path.size();
  while (end > 0 && !isPathSeparator(path[end - 1])) --end;
  if (end == 0) return ".";
  // "dir//name" lands in "dir", "/name" in "/".
  std::size_t last = end;
  while (last > 1 && isPathSeparator(path[last - 2])) --last;
  return path.substr(0, last == 1 ? 1 : last - 1);
}

std::string lastNameOf(const std::string& path) {
  std::size_t start = path.size();
  while (start > 0 && !isPathSeparator(path[start - 1])) --start;
  return path.substr(start);
}

}  // namespace sagmax
