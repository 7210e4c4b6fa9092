#include <unistd.h>

#include <cerrno>

#include "platform/break_signal.h"
#include "platform/failure.h"
#include "platform/standard_input.h"

namespace sagmax {

std::string readStandardInput() {
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got == 0) return bytes;
    if (got < 0) {
      // A pipe that is slow to fill must still give way to the break key.
      if (errno == EINTR) {
        pollBreak();
        continue;
      }
      failWithErrno("cannot read standard input");
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace sagmax
