#include <csignal>

#include "platform/failure.h"
#include "platform/write_signals.h"

namespace sagmax {

void makeWriteLimitsErrors() {
  // Unignored, either would end the program in the middle of a write, with no word.
  if (std::signal(SIGPIPE, SIG_IGN) == SIG_ERR || std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR) {
    failWithErrno("cannot ignore the signals of a closed pipe and a file-size limit");
  }
}

}  // namespace sagmax
