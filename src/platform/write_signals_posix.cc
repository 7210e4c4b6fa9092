#include <csignal>

#include "platform/write_signals.h"

namespace sagmax {

void makeWriteLimitsErrors() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace sagmax
