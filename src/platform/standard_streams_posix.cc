#include <unistd.h>

#include <cstdio>

#include "platform/standard_streams.h"

namespace sagmax {

// The C library's streams, flushed at once: on POSIX they translate nothing.
bool writeStandardOutput(std::string_view bytes) {
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
  return std::fflush(stdout) == 0 && written && std::ferror(stdout) == 0;
}

void writeStandardError(std::string_view bytes) {
  // Standard error is unbuffered, so this is one write.
  (void)std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace sagmax
