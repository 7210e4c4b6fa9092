#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/break_signal.h"
#include "platform/failure.h"
#include "platform/file.h"

namespace sagmax {
namespace {

// Every open and every removal is a point where the run notices the break key.
File openWith(const std::string& name, int flags) {
  pollBreak();
  int descriptor;
  do {
    descriptor = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) failWithErrno("cannot open " + quoted(name));
  return File(descriptor, name);
}

}  // namespace

File::File(int descriptor, std::string name) : descriptor_(descriptor), name_(std::move(name)) {}

File::File(File&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), name_(std::move(other.name_)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    name_ = std::move(other.name_);
  }
  return *this;
}

File::~File() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

std::size_t File::read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(descriptor_, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) failWithErrno("cannot read " + quoted(name_));
  }
}

void File::write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(descriptor_, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      failWithErrno("cannot write " + quoted(name_));
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
}

std::int64_t File::length() const {
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) failWithErrno("cannot measure " + quoted(name_));
  return static_cast<std::int64_t>(status.st_size);
}

void File::close() {
  const int descriptor = std::exchange(descriptor_, -1);
  // On Linux the descriptor is released even when close() reports an error, so no retry.
  if (descriptor >= 0 && ::close(descriptor) != 0 && errno != EINTR) {
    failWithErrno("cannot close " + quoted(name_));
  }
}

File openRead(const std::string& name) { return openWith(name, O_RDONLY); }

// POSIX has no sharing modes: every open already lets other processes read and write.
File openReadShared(const std::string& name) { return openWith(name, O_RDONLY); }

File openReadWrite(const std::string& name) {
  pollBreak();
  int descriptor = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor < 0 && (errno == EACCES || errno == EROFS || errno == EISDIR)) {
    descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  }
  if (descriptor < 0 && (errno == EACCES || errno == EROFS || errno == EISDIR)) {
    descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (descriptor < 0) failWithErrno("cannot open " + quoted(name));
  return File(descriptor, name);
}

File create(const std::string& name) { return openWith(name, O_WRONLY | O_CREAT | O_TRUNC); }

void remove(const std::string& name) {
  pollBreak();
  if (::unlink(name.c_str()) != 0) failWithErrno("cannot remove " + quoted(name));
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace sagmax
