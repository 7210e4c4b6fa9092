#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/break_signal.h"
#include "platform/failure.h"
#include "platform/file.h"

namespace sagmax {

// Sizes and offsets of files past 2 GiB must fit, 32-bit processors included: there the build
// defines _FILE_OFFSET_BITS=64, and without it opening or measuring such a file fails.
static_assert(sizeof(off_t) == 8, "file offsets must be 64 bits wide");

namespace {

// Calls an operation again while a signal interrupts it, but lets the break key end the run
// first: a call blocked on a slow device must never outlast the operator's Ctrl-C.
template <typename Operation>
auto retryInterrupted(Operation operation) {
  for (;;) {
    const auto result = operation();
    if (result >= 0 || errno != EINTR) return result;
    pollBreak();
  }
}

int openDescriptor(const std::string& name, int flags) {
  return retryInterrupted([&] { return ::open(name.c_str(), flags | O_CLOEXEC, 0666); });
}

[[noreturn]] void failToOpen(const std::string& name) {
  failWithErrno("cannot open " + quoted(name));
}

// O_NONBLOCK, used so that opening a pipe or a device never waits, is of no use once the file
// is open: reads and writes should wait as usual.
void clearNonBlocking(int descriptor, const std::string& name) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(descriptor);
    errno = error;
    failToOpen(name);
  }
}

// Keeps a descriptor only when it is a regular file, whose status is in status; anything else is
// closed and fails.
// O_NONBLOCK has no effect on a regular file, so it is left set rather than cleared at the
// cost of two more calls.
File regularFile(int descriptor, const std::string& name, struct stat& status) {
  File file(descriptor, name);
  // A failed look is no answer: it says nothing of what the file is.
  if (::fstat(descriptor, &status) != 0) failToOpen(name);
  if (!S_ISREG(status.st_mode)) throw notRegularFile(name);
  return file;
}

File regularFile(int descriptor, const std::string& name) {
  struct stat status {};
  return regularFile(descriptor, name, status);
}

// Every open and every removal is a point where the run notices the break key.
File openRegular(const std::string& name, int flags) {
  pollBreak();
  const int descriptor = openDescriptor(name, flags | O_NONBLOCK);
  if (descriptor < 0) failToOpen(name);
  return regularFile(descriptor, name);
}

bool isNamedPipe(const std::string& name) {
  struct stat status {};
  return ::stat(name.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// Leaves errno as it was, so that a failed open still gives its own reason.
bool isRegularFileItself(const std::string& name) {
  const int error = errno;
  struct stat status {};
  const bool regular = ::lstat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
  errno = error;
  return regular;
}

// A file of the program's own that it may not write, left by a copy from a backup or by
// another user: removing it needs only the folder's permission, and the exclusive create
// that follows makes a new file of this user's, never following whatever may appear there.
int replaceLeftover(const std::string& name) {
  const std::string what = "cannot replace the leftover " + quoted(name) +
                           ", which this user may not write (remove it by hand)";
  if (::unlink(name.c_str()) != 0 && errno != ENOENT) failWithErrno(what);
  const int descriptor =
      openDescriptor(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK);
  if (descriptor < 0) failWithErrno(what);
  return descriptor;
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
  const ssize_t got = retryInterrupted([&] { return ::read(descriptor_, buffer, size); });
  if (got < 0) failWithErrno("cannot read " + quoted(name_));
  return static_cast<std::size_t>(got);
}

void File::write(const char* data, std::size_t size) {
  while (size > 0) {
    // A file-size limit makes this fail with EFBIG (SIGXFSZ is ignored), like a full disk.
    const ssize_t done = retryInterrupted([&] { return ::write(descriptor_, data, size); });
    if (done < 0) failWithErrno("cannot write " + quoted(name_));
    data += done;
    size -= static_cast<std::size_t>(done);
  }
}

std::int64_t File::length() const {
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) failWithErrno("cannot measure " + quoted(name_));
  return static_cast<std::int64_t>(status.st_size);
}

bool File::tryLock() {
  // flock, not fcntl: an fcntl lock belongs to the process and goes as soon as any descriptor
  // of the file is closed, such as the header check's own.
  if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno == EWOULDBLOCK) return false;
  failWithErrno("cannot lock " + quoted(name_));
}

void File::syncToDisk() {
  if (retryInterrupted([&] { return ::fsync(descriptor_); }) != 0) {
    failWithErrno("cannot write " + quoted(name_) + " to the disk");
  }
}

void File::close() {
  const int descriptor = std::exchange(descriptor_, -1);
  // On Linux the descriptor is released even when close() reports an error, so no retry.
  if (descriptor >= 0 && ::close(descriptor) != 0 && errno != EINTR) {
    failWithErrno("cannot close " + quoted(name_));
  }
}

File openRead(const std::string& name) { return openRegular(name, O_RDONLY); }

// POSIX has no sharing modes: every open already lets other processes read and write.
File openReadShared(const std::string& name) { return openRegular(name, O_RDONLY); }

File openReadWrite(const std::string& name) {
  pollBreak();
  int descriptor = openDescriptor(name, O_RDWR | O_CREAT | O_NONBLOCK);
  if (descriptor < 0 && (errno == EACCES || errno == EROFS || errno == EISDIR)) {
    descriptor = openDescriptor(name, O_WRONLY | O_CREAT | O_NONBLOCK);
  }
  if (descriptor < 0 && (errno == EACCES || errno == EROFS || errno == EISDIR)) {
    descriptor = openDescriptor(name, O_RDONLY | O_NONBLOCK);
  }
  if (descriptor < 0) {
    // A directory refuses every mode; it is no regular file either.
    if (errno == EISDIR) throw notRegularFile(name);
    failToOpen(name);
  }
  return regularFile(descriptor, name);
}

File create(const std::string& name) {
  pollBreak();
  const int descriptor = openDescriptor(name, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK);
  if (descriptor < 0) {
    // Opening a named pipe for writing without waiting fails with ENXIO when no one reads it.
    if (errno == ENXIO && isNamedPipe(name)) {
      throw Failure("cannot open " + quoted(name), "named pipe with no reader");
    }
    failToOpen(name);
  }
  // A pipe or a device should wait as usual once it is open; a regular file never waits.
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    const int error = errno;
    ::close(descriptor);
    errno = error;
    failToOpen(name);
  }
  if (!S_ISREG(status.st_mode)) clearNonBlocking(descriptor, name);
  return File(descriptor, name);
}

File createOwn(const std::string& name) {
  pollBreak();
  // No O_TRUNC: the file is emptied only once it is known to be a regular file of its own.
  int descriptor = openDescriptor(name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK);
  if (descriptor < 0 && errno == EACCES && isRegularFileItself(name)) {
    descriptor = replaceLeftover(name);
  }
  if (descriptor < 0) {
    if (errno == ELOOP) throw Failure("cannot open " + quoted(name), "it is a symbolic link");
    // A named pipe with no reader refuses a write-only open that does not wait, and a
    // directory refuses every write.
    if (errno == ENXIO || errno == EISDIR) throw notRegularFile(name);
    failToOpen(name);
  }
  struct stat status {};
  File file = regularFile(descriptor, name, status);
  // A file that is empty already, as the body file is when the last run ended well, is not
  // emptied again: on Linux's ext4, emptying a file marks it to be written out when it is
  // closed, so the body would go to the disk only to be deleted a moment later.
  if (status.st_size != 0 && retryInterrupted([&] { return ::ftruncate(descriptor, 0); }) != 0) {
    failWithErrno("cannot empty " + quoted(name));
  }
  return file;
}

void tryOpenForWriting(const std::string& name) {
  pollBreak();
  // No O_CREAT and no O_TRUNC: only the system's answer is wanted.
  const int descriptor = openDescriptor(name, O_WRONLY | O_NONBLOCK);
  if (descriptor < 0) {
    if (errno == ENXIO && isNamedPipe(name)) {
      throw Failure("cannot open " + quoted(name), "named pipe with no reader");
    }
    failToOpen(name);
  }
  ::close(descriptor);
}

bool isOpenElsewhere(const std::string&) { return false; }

void remove(const std::string& name) {
  pollBreak();
  if (::unlink(name.c_str()) != 0) failWithErrno("cannot remove " + quoted(name));
}

// Removing a file needs the right to write its folder, not the file itself.
void removeOwn(const std::string& name) { remove(name); }

}  // namespace sagmax
