/*
 * Judges a screen's path by stat() and access() alone, creating nothing: first the folder, then
 * what stands at the path.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "check/screen_target.h"

namespace sagmax {

ScreenTarget probeScreenTarget(const std::string& path) {
  const std::string folder = folderOf(path);
  struct stat status {};
  // stat() follows links, so a link to a folder passes as that folder.
  if (::stat(folder.c_str(), &status) != 0) return ScreenTarget::kFolderMissing;
  if (!S_ISDIR(status.st_mode)) return ScreenTarget::kFolderNotAFolder;
  // Creating a file needs write and search permission on its folder.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return ScreenTarget::kFolderNotWritable;
  // With nothing found at the path, the folder's permissions checked above decide.
  if (::stat(path.c_str(), &status) != 0) return ScreenTarget::kWritable;
  if (S_ISDIR(status.st_mode)) return ScreenTarget::kIsAFolder;
  if (::access(path.c_str(), W_OK) != 0) return ScreenTarget::kFileNotWritable;
  return ScreenTarget::kWritable;
}

}  // namespace sagmax
