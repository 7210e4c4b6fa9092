#include "run/run_lock.h"

#include <algorithm>

#include "platform/break_signal.h"
#include "platform/failure.h"

namespace sagmax {
namespace {

// A run takes a moment, so the one that waits looks again often.
constexpr std::chrono::milliseconds kLookAgain{20};

}  // namespace

File takeRunLock(Terminal& terminal, const std::string& headerName,
                 Terminal::Clock::duration limit) {
  File header = openReadWrite(headerName);
  const auto deadline = terminal.now() + limit;
  for (;;) {
    pollBreak();
    if (header.tryLock()) return header;
    const auto now = terminal.now();
    if (now >= deadline) throw Failure("another sagmax run in this directory has not finished");
    terminal.sleepFor(std::min<Terminal::Clock::duration>(kLookAgain, deadline - now));
  }
}

}  // namespace sagmax
