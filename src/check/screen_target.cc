#include "check/screen_target.h"

#include "platform/path.h"

namespace sagmax {

ScreenTarget probeScreenTarget(const std::string& path) {
  const PathFacts folder = inspectPath(directoryOf(path));
  if (!folder.exists) return ScreenTarget::kFolderMissing;
  if (!folder.isFolder) return ScreenTarget::kFolderNotAFolder;
  if (!folder.writable) return ScreenTarget::kFolderNotWritable;
  const PathFacts file = inspectPath(path);
  if (!file.exists) return ScreenTarget::kWritable;
  if (file.isFolder) return ScreenTarget::kIsAFolder;
  if (!file.writable) return ScreenTarget::kFileNotWritable;
  return ScreenTarget::kWritable;
}

}  // namespace sagmax
