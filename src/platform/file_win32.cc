#include <windows.h>

#include <utility>

#include "platform/break_signal.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "platform/system_error_win32.h"
#include "platform/wide_path_win32.h"

namespace sagmax {
namespace {

// A File keeps its handle as an int: Windows handles are 32 bits wide even in 64-bit processes,
// which is what HandleToLong and LongToHandle are for.
HANDLE handleOf(int descriptor) { return ::LongToHandle(descriptor); }

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Other runs and the BBS may read the program's files meanwhile, and a run holding the header
// open for its lock must not keep its own later opens out; deleting stays with the holder.
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

bool isDirectory(const std::string& name) {
  const DWORD attributes = ::GetFileAttributesW(widePath(name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// True for a file on a disk, neither a directory nor (when opened as itself) a link. A failed
// look fails: it says nothing of what the file is.
bool isRegular(HANDLE handle, const std::string& name) {
  if (::GetFileType(handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(handle, &information)) {
    failWithLastError("cannot open " + quoted(name));
  }
  return (information.dwFileAttributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

HANDLE openHandle(const std::string& name, DWORD access, DWORD share, DWORD disposition,
                  DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  const std::wstring path = widePath(name);
  if (!withinPathLimit(path)) return INVALID_HANDLE_VALUE;
  return ::CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
}

// Wraps a handle just opened, failing with the system's reason when the open failed.
File adopt(HANDLE handle, const std::string& name) {
  if (handle == INVALID_HANDLE_VALUE) failWithLastError("cannot open " + quoted(name));
  return File(::HandleToLong(handle), name);
}

// Wraps a handle just opened that must be a regular file. A directory cannot be opened as a
// file at all, so its refusal is told as what it is.
File adoptRegular(HANDLE handle, const std::string& name) {
  if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED &&
      isDirectory(name)) {
    throw notRegularFile(name);
  }
  File file = adopt(handle, name);
  if (!isRegular(handle, name)) throw notRegularFile(name);
  return file;
}

// Every open is a point where the run notices the break key.
File openRegular(const std::string& name, DWORD access, DWORD share, DWORD disposition) {
  pollBreak();
  return adoptRegular(openHandle(name, access, share, disposition), name);
}

}  // namespace

File::File(int descriptor, std::string name) : descriptor_(descriptor), name_(std::move(name)) {}

File::File(File&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), name_(std::move(other.name_)) {}

File& File::operator=(File&& other) noexcept {
  if (&other == this) return *this;
  // The file this one held is closed as old goes out of scope.
  File old(std::move(*this));
  descriptor_ = std::exchange(other.descriptor_, -1);
  name_ = std::move(other.name_);
  return *this;
}

File::~File() {
  if (descriptor_ >= 0) ::CloseHandle(handleOf(descriptor_));
}

std::size_t File::read(char* buffer, std::size_t size) {
  const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  DWORD got = 0;
  if (!::ReadFile(handleOf(descriptor_), buffer, wanted, &got, nullptr)) {
    // A pipe whose writer has gone is at its end, as on other systems.
    if (::GetLastError() == ERROR_BROKEN_PIPE) return 0;
    failWithLastError("cannot read " + quoted(name_));
  }
  return got;
}

void File::write(const char* data, std::size_t size) {
  while (size > 0) {
    const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!::WriteFile(handleOf(descriptor_), data, chunk, &done, nullptr)) {
      failWithLastError("cannot write " + quoted(name_));
    }
    data += done;
    size -= done;
  }
}

std::int64_t File::length() const {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(handleOf(descriptor_), &size)) {
    failWithLastError("cannot measure " + quoted(name_));
  }
  return size.QuadPart;
}

bool File::tryLock() {
  // Windows locks are mandatory: a locked range cannot be read through any other handle, the
  // run's own included. So the lock takes one byte far past the end of any real file, which
  // keeps out every other run's lock and no one's reading.
  OVERLAPPED at{};
  at.Offset = 0;
  at.OffsetHigh = 0x7FFFFFFF;
  if (::LockFileEx(handleOf(descriptor_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1,
                   0, &at)) {
    return true;
  }
  if (::GetLastError() == ERROR_LOCK_VIOLATION) return false;
  failWithLastError("cannot lock " + quoted(name_));
}

void File::syncToDisk() {
  if (!::FlushFileBuffers(handleOf(descriptor_))) {
    failWithLastError("cannot write " + quoted(name_) + " to the disk");
  }
}

void File::close() {
  const int descriptor = std::exchange(descriptor_, -1);
  if (descriptor >= 0 && !::CloseHandle(handleOf(descriptor))) {
    failWithLastError("cannot close " + quoted(name_));
  }
}

File openRead(const std::string& name) {
  return openRegular(name, GENERIC_READ, kShareReadWrite, OPEN_EXISTING);
}

// Deny-none sharing: others may read, write, rename or delete the entry file while it is read.
File openReadShared(const std::string& name) {
  return openRegular(name, GENERIC_READ, kShareAll, OPEN_EXISTING);
}

File openReadWrite(const std::string& name) {
  pollBreak();
  HANDLE handle = openHandle(name, GENERIC_READ | GENERIC_WRITE, kShareReadWrite, OPEN_ALWAYS);
  // A read-only file (or one whose rights allow less) can still be measured.
  if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
    handle = openHandle(name, GENERIC_WRITE, kShareReadWrite, OPEN_ALWAYS);
  }
  if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
    handle = openHandle(name, GENERIC_READ, kShareReadWrite, OPEN_EXISTING);
  }
  return adoptRegular(handle, name);
}

// CreateFile never waits for a named pipe's server: with none it fails at once. Devices such
// as NUL are opened like files.
File create(const std::string& name) {
  pollBreak();
  return adopt(openHandle(name, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS), name);
}

File createOwn(const std::string& name) {
  pollBreak();
  // Opened as itself, never through a link or junction, and not emptied until it is known to
  // be an ordinary file: anything else at the name is left as it was.
  constexpr DWORD kItself = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
  // A read-only leftover (copied from a CD or a backup), or one whose rights keep this user's
  // writes out, is the program's own file: it is removed, its read-only mark taken off first,
  // and a new file is made in its place. The mark is looked at before the open, since a write
  // that the mark does not stop (an administrator's, or Wine's as root) would still leave a
  // file that cannot be deleted at the end of the run.
  const DWORD attributes = ::GetFileAttributesW(widePath(name).c_str());
  constexpr DWORD kNotAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  const bool plainFile = attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotAFile) == 0;
  const bool readOnly = plainFile && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  HANDLE handle = INVALID_HANDLE_VALUE;
  if (!readOnly) handle = openHandle(name, GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS, kItself);
  if (readOnly ||
      (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED && plainFile)) {
    const std::string what = "cannot replace the leftover " + quoted(name) +
                             ", which this user may not write (remove it by hand)";
    if (!::SetFileAttributesW(widePath(name).c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) ||
        !::DeleteFileW(widePath(name).c_str())) {
      failWithLastError(what);
    }
    handle = openHandle(name, GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW, kItself);
    if (handle == INVALID_HANDLE_VALUE) failWithLastError(what);
  }
  File file = adoptRegular(handle, name);
  if (!::SetEndOfFile(handle)) failWithLastError("cannot empty " + quoted(name));
  return file;
}

void tryOpenForWriting(const std::string& name) {
  pollBreak();
  // The read-only mark is looked at first: a write it does not stop (an administrator's, or
  // Wine's as root) would still leave a file that MoveFileEx refuses to replace.
  const DWORD attributes = ::GetFileAttributesW(widePath(name).c_str());
  // A folder refuses a file's open as "Access denied", which says nothing of what is wrong;
  // POSIX says "Is a directory".
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw Failure("cannot open " + quoted(name), "Is a folder, not a file.");
  }
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    failWithLastError("cannot open " + quoted(name));
  }
  // Delete access too: replacing the file needs it, and another program's handle that does
  // not share it keeps the replacement out as surely as one that does not share writing.
  adopt(openHandle(name, GENERIC_WRITE | DELETE, kShareAll, OPEN_EXISTING), name).close();
}

bool isOpenElsewhere(const std::string& name) {
  // No sharing at all: any other handle that reads, writes or deletes the file keeps this
  // open out. (An open for its attributes alone is never kept out, so reading is asked.)
  const HANDLE handle = openHandle(name, GENERIC_READ, 0, OPEN_EXISTING);
  if (handle != INVALID_HANDLE_VALUE) {
    ::CloseHandle(handle);
    return false;
  }
  return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

void remove(const std::string& name) {
  pollBreak();
  if (!::DeleteFileW(widePath(name).c_str())) failWithLastError("cannot remove " + quoted(name));
}

void removeOwn(const std::string& name) {
  pollBreak();
  if (::DeleteFileW(widePath(name).c_str())) return;
  // A read-only file (copied from a CD or a backup) cannot be deleted until the mark is off.
  const DWORD error = ::GetLastError();
  const DWORD attributes = ::GetFileAttributesW(widePath(name).c_str());
  if (error != ERROR_ACCESS_DENIED || attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
    ::SetLastError(error);
    failWithLastError("cannot remove " + quoted(name));
  }
  if (!::SetFileAttributesW(widePath(name).c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) ||
      !::DeleteFileW(widePath(name).c_str())) {
    failWithLastError("cannot remove " + quoted(name));
  }
}

}  // namespace sagmax
