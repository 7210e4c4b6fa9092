#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
  // Closes the file, failing when the system reports an error (a late write error, say).
  void close();

 private:
  int descriptor_ = -1;
  std::string name_;
};

// Opens an existing file for sequential reading.
File openRead(const std::string& name);
// Opens an existing file for reading while other processes may read or write it too.
File openReadShared(const std::string& name);
// Opens a file for reading and writing, creating it empty when missing. When read-write access
// is refused, tries write-only and then read-only, so a read-only file can still be measured.
File openReadWrite(const std::string& name);
// Creates a file for writing, or empties an existing one.
File create(const std::string& name);
// Deletes a file; a missing file is a failure.
void remove(const std::string& name);
// True when both names exist and lead to the same file (same device and inode), so a link
// or a different spelling of a path is recognised; false when either is missing.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace sagmax
