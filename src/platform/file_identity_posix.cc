#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/failure.h"
#include "platform/file_identity.h"
#include "platform/path.h"

namespace sagmax {
namespace {

// As many links as Linux follows in one path before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

// What the path itself makes the system give up on: a folder on the way missing or no folder,
// a name too long, links in a loop, a folder this user may not search. An open by that path
// fails the same way, so the identity is unknown for good. Any other failure (an I/O error,
// memory) says nothing about the path and fails here.
bool givesUpOnPath(int error) {
  return meansNothingThere(error) || error == ENAMETOOLONG || error == ELOOP || error == EACCES ||
         error == EISDIR;
}

FileIdentity unknown(FileIdentity identity, int error) {
  if (!givesUpOnPath(error)) {
    throw Failure("cannot look at " + quoted(identity.createdAt), std::strerror(error));
  }
  identity.kind = FileIdentity::Kind::kUnknown;
  identity.reason = std::strerror(error);
  identity.missingFolder = meansNothingThere(error);
  return identity;
}

bool isNullDevice(const struct stat& status) {
  if (!S_ISCHR(status.st_mode)) return false;
  struct stat null {};
  return ::stat("/dev/null", &null) == 0 && null.st_rdev == status.st_rdev;
}

// Nothing is at path: the file would be made in its folder, by its last name.
FileIdentity toBeCreated(FileIdentity identity, const std::string& path) {
  identity.createdAt = path;
  const std::string name = lastNameOf(path);
  // "name/" can only ever be a folder.
  if (name.empty()) return unknown(identity, EISDIR);
  struct stat folder {};
  if (::stat(directoryOf(path).c_str(), &folder) != 0) return unknown(identity, errno);
  if (!S_ISDIR(folder.st_mode)) return unknown(identity, ENOTDIR);
  identity.kind = FileIdentity::Kind::kToBeCreated;
  identity.device = static_cast<std::uint64_t>(folder.st_dev);
  identity.index = static_cast<std::uint64_t>(folder.st_ino);
  identity.name = name;
  return identity;
}

// A link that leads nowhere: creating a file by it makes the file the last link names, so that
// is the place to identify.
FileIdentity throughDanglingLink(FileIdentity identity, const std::string& path) {
  std::string at = path;
  for (int links = 0; links < kMaxLinks; ++links) {
    char target[4096];
    const ssize_t length = ::readlink(at.c_str(), target, sizeof target);
    if (length < 0) return unknown(identity, errno);
    if (static_cast<std::size_t>(length) == sizeof target) return unknown(identity, ENAMETOOLONG);
    const std::string text(target, static_cast<std::size_t>(length));
    at = text.front() == '/' ? text : directoryOf(at) + "/" + text;
    struct stat status {};
    if (::lstat(at.c_str(), &status) != 0) {
      if (errno == ENOENT) return toBeCreated(identity, at);
      return unknown(identity, errno);
    }
    // Something appeared there meanwhile, or the link leads into a folder that does not exist:
    // either way the system could not follow it a moment ago.
    if (!S_ISLNK(status.st_mode)) return unknown(identity, ENOENT);
  }
  return unknown(identity, ELOOP);
}

}  // namespace

FileIdentity identifyPath(const std::string& path) {
  FileIdentity identity;
  identity.createdAt = path;
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return toBeCreated(identity, path);
    return unknown(identity, errno);
  }
  if (S_ISLNK(status.st_mode)) {
    identity.link = true;
    if (::stat(path.c_str(), &status) != 0) {
      if (errno == ENOENT) return throughDanglingLink(identity, path);
      return unknown(identity, errno);
    }
  }
  identity.kind = FileIdentity::Kind::kExisting;
  identity.device = static_cast<std::uint64_t>(status.st_dev);
  identity.index = static_cast<std::uint64_t>(status.st_ino);
  identity.regular = S_ISREG(status.st_mode);
  identity.folder = S_ISDIR(status.st_mode);
  identity.namedPipe = S_ISFIFO(status.st_mode);
  identity.nullDevice = isNullDevice(status);
  identity.hardLinks = static_cast<std::uint64_t>(status.st_nlink);
  return identity;
}

}  // namespace sagmax
