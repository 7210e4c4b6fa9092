#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/failure.h"
#include "platform/path.h"

namespace sagmax {

bool isPathSeparator(char c) { return c == '/'; }

std::size_t rootLengthOf(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string storedName(const std::string& lastName) { return lastName; }

std::string reservedDeviceOf(const std::string&) { return {}; }

bool namesDataStream(const std::string&) { return false; }

bool meansNothingThere(int error) { return error == ENOENT || error == ENOTDIR; }

bool takenAsWritten(const std::string&) { return true; }

std::string withoutMainStream(const std::string& path) { return path; }

PathFacts inspectPath(const std::string& path) {
  PathFacts facts;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (meansNothingThere(errno)) return facts;
    failWithErrno("cannot look at " + quoted(path));
  }
  facts.exists = true;
  facts.isFolder = S_ISDIR(status.st_mode);
  // Making a file in a folder needs the right to write it and to search it. Only a refusal
  // says "not writable"; any other failure is no answer at all.
  if (::access(path.c_str(), facts.isFolder ? W_OK | X_OK : W_OK) == 0) {
    facts.writable = true;
  } else if (errno != EACCES && errno != EROFS && errno != EPERM && errno != ETXTBSY) {
    failWithErrno("cannot look at " + quoted(path));
  }
  return facts;
}

}  // namespace sagmax
