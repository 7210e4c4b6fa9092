#include "platform/path.h"

namespace sagmax {

std::string directoryOf(const std::string& path) {
  const std::size_t root = rootLengthOf(path);
  std::size_t end = path.size();
  while (end > root && !isPathSeparator(path[end - 1])) --end;
  // A name straight after the root ("name", "/name", "c:name") lands in the root itself.
  if (end == root) return root == 0 ? "." : path.substr(0, root);
  // "dir//name" lands in "dir".
  std::size_t last = end - 1;
  while (last > root && isPathSeparator(path[last - 1])) --last;
  return path.substr(0, last == root && root > 0 ? root : last);
}

std::string lastNameOf(const std::string& path) {
  const std::size_t root = rootLengthOf(path);
  std::size_t start = path.size();
  while (start > root && !isPathSeparator(path[start - 1])) --start;
  return path.substr(start);
}

}  // namespace sagmax
