#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_identity.h"

namespace sagmax {

// One open file of the run. Every operation that fails throws a Failure naming the file. The
// destructor closes a file still open without checking, which only happens on the way to an
// exit; the normal way out is close(), which is checked.
class File {
 public:
  File() = default;
  File(int descriptor, std::string name);
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // The name the file was opened by.
  const std::string& name() const { return name_; }
  bool isOpen() const { return descriptor_ >= 0; }

  // Reads up to size bytes; returns 0 only at the end of the file.
  std::size_t read(char* buffer, std::size_t size);
  // Writes all size bytes or fails.
  void write(const char* data, std::size_t size);
  // The file's size in bytes; the read position does not move.
  std::int64_t length() const;
  // Takes an exclusive advisory lock on the whole file without waiting; false when another
  // process holds one. The lock lasts until this File is closed or destroyed, and closing
  // another File open on the same file does not release it.
  bool tryLock();
  // Waits until everything written so far is on the disk itself, not only in the system's cache.
  void syncToDisk();
  // Closes the file, failing when the system reports an error (a late write error, say).
  void close();

 private:
  int descriptor_ = -1;
  std::string name_;
};

// The three opens below accept only a regular file, once links are followed: a pipe, a device,
// a socket or a directory fails at once, never waiting, with the cause "'name' is not a
// regular file".

// Opens an existing file for sequential reading.
File openRead(const std::string& name);
// Opens an existing file for reading while other processes may read or write it too.
File openReadShared(const std::string& name);
// Opens a file for reading and writing, creating it empty when missing. When read-write access
// is refused, tries write-only and then read-only, so a read-only file can still be measured.
File openReadWrite(const std::string& name);
// Creates a file for writing, or empties an existing one. A named pipe with no reader fails at
// once instead of waiting for one; a character device such as /dev/null is accepted.
File create(const std::string& name);
// Creates or empties a file of the program's own (the temporary RIP body) without ever
// following a symbolic link: a link, or anything but a regular file, at that name fails and is
// left untouched. A regular file there that cannot be opened for writing (read-only, or another
// user's) is a leftover of the program's own: it is removed and made anew, exclusively.
File createOwn(const std::string& name);
// Opens an existing file for writing and closes it again, changing nothing: fails as writing
// or replacing it would, on a read-only file, a folder (with the reason that it is one) or, on
// Windows, a file that another program holds open without letting others write or delete it.
void tryOpenForWriting(const std::string& name);
// True when another program holds the file open right now: on Windows, where a rename onto
// it may then fail, when the file cannot be opened without sharing it; never on POSIX, where
// an open file is replaced like any other. False too when it cannot be told.
bool isOpenElsewhere(const std::string& name);
// Deletes a file; a missing file is a failure.
void remove(const std::string& name);
// Deletes a file of the program's own (a leftover of an older version) as it stands, never
// emptying it first, so a run stopped meanwhile leaves it whole or gone: on POSIX only the
// folder's permission counts; on Windows a read-only mark is taken off first when it keeps the
// file in. A missing file is a failure.
void removeOwn(const std::string& name);

}  // namespace sagmax
