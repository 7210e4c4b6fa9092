#pragma once

#include <string>

namespace sagmax {

// True for a byte that separates the folders of a path: '/' on every system, and on Windows
// also '\' and the ':' after a drive letter.
bool isPathSeparator(char c);

// The folder a path lands in: "dir/name" gives "dir", a bare "name" gives ".", "/name" gives
// "/".
std::string directoryOf(const std::string& path);

// The last name of a path: "dir/name" gives "name".
std::string lastNameOf(const std::string& path);

// True when two names in one folder name the same file: the same bytes, or on a system whose
// names ignore letter case (Windows), the same letters in any case.
bool sameName(const std::string& a, const std::string& b);

// What stands at a path, as the user running the program sees it, links followed.
struct PathFacts {
  bool exists = false;
  bool isFolder = false;
  // For a folder: new files may be made in it; for a file: it may be written.
  bool writable = false;
};

// Looks at a path without opening or changing anything there.
PathFacts inspectPath(const std::string& path);

}  // namespace sagmax
