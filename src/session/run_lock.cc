#include "session/run_lock.h"

#include <algorithm>
#include <thread>

#include "platform/break_signal.h"
#include "platform/failure.h"

namespace sagmax {
namespace {

// A run takes a moment, so the one that waits looks again often.
constexpr std::chrono::milliseconds kLookAgain{20};

// Tries the lock until it is taken or the deadline has passed; now() and sleepFor(duration) are
// the waiting party's own clock.
template <typename Now, typename SleepFor>
File takeLock(const std::string& headerName, Terminal::Clock::duration limit, Now now,
              SleepFor sleepFor) {
  // Read access is enough for the lock, and a missing header is not made: it fails the run.
  File header = openRead(headerName);
  const auto deadline = now() + limit;
  for (;;) {
    pollBreak();
    if (header.tryLock()) return header;
    const auto at = now();
    if (at >= deadline) throw Failure("another sagmax run in this directory has not finished");
    sleepFor(std::min<Terminal::Clock::duration>(kLookAgain, deadline - at));
  }
}

}  // namespace

File takeRunLock(Terminal& terminal, const std::string& headerName,
                 Terminal::Clock::duration limit) {
  return takeLock(
      headerName, limit, [&] { return terminal.now(); },
      [&](Terminal::Clock::duration wait) { terminal.sleepFor(wait); });
}

File takeRunLock(const std::string& headerName, Terminal::Clock::duration limit) {
  // A break during the sleep is seen when it ends, a look-again interval later at most.
  return takeLock(
      headerName, limit, [] { return Terminal::Clock::now(); },
      [](Terminal::Clock::duration wait) { std::this_thread::sleep_for(wait); });
}

}  // namespace sagmax
