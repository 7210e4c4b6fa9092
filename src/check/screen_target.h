#pragma once

#include <string>

namespace sagmax {

// Whether a run could create or empty a screen file at a path, judged without touching it.
enum class ScreenTarget {
  kWritable,
  kFolderMissing,
  kFolderNotAFolder,
  kFolderNotWritable,
  kIsAFolder,
  kFileNotWritable,
};

// Looks at the path's folder and at the file itself, if it exists, as the user running the
// check.
ScreenTarget probeScreenTarget(const std::string& path);

}  // namespace sagmax
