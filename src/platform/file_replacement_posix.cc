#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/break_signal.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "platform/file_identity.h"
#include "platform/file_replacement.h"
#include "platform/path.h"

namespace sagmax {

// Through every link, so the link itself stays as it is. A name with nothing at it stays as
// given: the new file is made there.
std::string replacedFileOf(const std::string& name) {
  struct stat status {};
  if (::lstat(name.c_str(), &status) != 0) {
    // A failed look says nothing of whether a link is there to keep.
    if (!meansNothingThere(errno)) failWithErrno("cannot look at " + quoted(name));
    return name;
  }
  if (!S_ISLNK(status.st_mode)) return name;
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(name.c_str(), nullptr),
                                                             &std::free);
  if (resolved) return resolved.get();
  const int error = errno;
  const FileIdentity identity = identifyPath(name);
  if (error == ENOENT && identity.kind == FileIdentity::Kind::kToBeCreated) {
    return identity.createdAt;
  }
  errno = error;
  failWithErrno("cannot follow the link " + quoted(name));
}

namespace {

// Gives the new file the old one's owner and group; a user who may not give the owner may
// still give a group of theirs, and where neither is allowed the new file stays this user's.
void takeOwnerOf(const std::string& name, const struct stat& old) {
  if (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) return;
  if (::lchown(name.c_str(), old.st_uid, old.st_gid) == 0) return;
  if (errno != EPERM) failWithErrno("cannot set the owner of " + quoted(name));
  if (::lchown(name.c_str(), static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM) {
    failWithErrno("cannot set the group of " + quoted(name));
  }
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

// Makes the temporary file as mkstemp does: a random name, created exclusively and never
// through a link, drawn again while the name is taken.
File createTemporary(const std::string& target, std::string& name) {
  constexpr int kTries = 100;
  for (int tried = 0;; ++tried) {
    name = replacementCandidate(target);
    const int descriptor =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor >= 0) return File(descriptor, name);
    if (errno != EEXIST || tried + 1 == kTries) failWithErrno("cannot open " + quoted(name));
  }
}

}  // namespace

FileReplacement::FileReplacement(const std::string& name, Durability durability)
    : durability_(durability), target_(replacedFileOf(name)) {
  pollBreak();
  // Made exclusively, so a failure here leaves nothing of ours behind.
  file_ = createTemporary(target_, temporaryName_);
  try {
    // A new file where none was keeps this user's permissions; a failed look at the old one
    // is no reason to drop its permissions.
    struct stat old {};
    if (::stat(target_.c_str(), &old) != 0) {
      if (meansNothingThere(errno)) return;
      failWithErrno("cannot look at " + quoted(target_));
    }
    // The owner first: giving a file away may take its set-id bits, which the mode then
    // restores.
    takeOwnerOf(temporaryName_, old);
    if (::chmod(temporaryName_.c_str(), old.st_mode & 07777) != 0) {
      failWithErrno("cannot set the permissions of " + quoted(temporaryName_));
    }
  } catch (...) {
    // The destructor does not run for an object that was never made.
    file_ = File();
    ::unlink(temporaryName_.c_str());
    throw;
  }
}

FileReplacement::~FileReplacement() {
  if (committed_) return;
  file_ = File();
  ::unlink(temporaryName_.c_str());
}

// A rename onto a file that another process holds open replaces it all the same.
void FileReplacement::keepOld() {}

bool FileReplacement::rollBack() { return false; }

void FileReplacement::commit() {
  if (::rename(temporaryName_.c_str(), target_.c_str()) != 0) {
    failWithErrno("cannot rename " + quoted(temporaryName_) + " to " + quoted(target_));
  }
  committed_ = true;
  if (durability_ == Durability::kOnDisk) syncFolder(directoryOf(target_));
}

}  // namespace sagmax
