/*
 * Looks at each entry relative to the open folder, a link as itself, and gathers the names of
 * regular files in the order the system lists them.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/failure.h"
#include "platform/folder_listing.h"

namespace sagmax {

std::vector<std::string> regularFilesIn(const std::string& folderPart) {
  const std::string folder = folderPart.empty() ? "." : folderPart;
  DIR* const listing = ::opendir(folder.c_str());
  if (listing == nullptr) failWithErrno("cannot list the folder " + quoted(folder));
  std::vector<std::string> names;
  for (;;) {
    // A null from readdir means the end or a failure, and only errno tells which, so an ENOENT
    // skipped below must not linger.
    errno = 0;
    const dirent* const entry = ::readdir(listing);
    if (entry == nullptr) break;
    struct stat status {};
    // A name that went away since the listing has nothing left to name.
    if (::fstatat(::dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;
      const int error = errno;
      ::closedir(listing);
      errno = error;
      failWithErrno("cannot look at " + quoted(folderPart + entry->d_name));
    }
    if (S_ISREG(status.st_mode)) names.emplace_back(entry->d_name);
  }
  // Saved first because closedir may change errno; 0 means the listing reached its end.
  const int error = errno;
  ::closedir(listing);
  if (error != 0) {
    errno = error;
    failWithErrno("cannot list the folder " + quoted(folder));
  }
  return names;
}

}  // namespace sagmax
