#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/failure.h"
#include "platform/file_replacement.h"
#include "platform/path.h"

namespace sagmax {
namespace {

// The file a name leads to, through every link, so the link itself stays as it is. A name
// with nothing at it stays as given: the new file is made there.
std::string targetOf(const std::string& name) {
  struct stat status {};
  if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return name;
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(name.c_str(), nullptr),
                                                             &std::free);
  if (!resolved) failWithErrno("cannot follow the link " + quoted(name));
  return resolved.get();
}

// Flushes a folder's entries to the disk, so a rename in it survives a power cut.
void syncFolder(const std::string& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) failWithErrno("cannot open the folder " + quoted(folder));
  const int synced = ::fsync(descriptor);
  const int error = errno;
  ::close(descriptor);
  // Some file systems cannot sync a folder at all; the rename itself has been done then.
  if (synced != 0 && error != EINVAL && error != ENOTSUP) {
    errno = error;
    failWithErrno("cannot write the folder " + quoted(folder) + " to the disk");
  }
}

}  // namespace

FileReplacement::FileReplacement(const std::string& name)
    : target_(targetOf(name)), temporaryName_(target_ + kReplacementSuffix) {
  file_ = createOwn(temporaryName_);
  // The new file keeps the old one's permissions and, where this user may give it, its owner.
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0) {
    if (::chmod(temporaryName_.c_str(), old.st_mode & 07777) != 0) {
      failWithErrno("cannot set the permissions of " + quoted(temporaryName_));
    }
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        ::lchown(temporaryName_.c_str(), old.st_uid, old.st_gid) != 0 && errno != EPERM) {
      failWithErrno("cannot set the owner of " + quoted(temporaryName_));
    }
  }
}

FileReplacement::~FileReplacement() {
  if (committed_) return;
  file_ = File();
  ::unlink(temporaryName_.c_str());
}

void FileReplacement::commit() {
  if (::rename(temporaryName_.c_str(), target_.c_str()) != 0) {
    failWithErrno("cannot rename " + quoted(temporaryName_) + " to " + quoted(target_));
  }
  committed_ = true;
  syncFolder(directoryOf(target_));
}

}  // namespace sagmax
