#include <unistd.h>

#include <cerrno>

#include "platform/standard_streams.h"

namespace sagmax {
namespace {

bool writeAll(int descriptor, std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    const ssize_t done = ::write(descriptor, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

}  // namespace

bool writeStandardOutput(std::string_view bytes) { return writeAll(STDOUT_FILENO, bytes); }

void writeStandardError(std::string_view bytes) { (void)writeAll(STDERR_FILENO, bytes); }

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace sagmax
