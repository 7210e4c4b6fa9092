#include <signal.h>

#include <csignal>

#include "platform/break_signal.h"
#include "platform/failure.h"

namespace sagmax {
namespace {

volatile std::sig_atomic_t breakFlag = 0;

extern "C" void onBreak(int) { breakFlag = 1; }

}  // namespace

void installBreakHandler() {
  struct sigaction action {};
  action.sa_handler = onBreak;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a pause waiting in poll() wakes up at once and sees the flag.
  action.sa_flags = 0;
  if (sigaction(SIGINT, &action, nullptr) != 0) failWithErrno("cannot catch the break key");
}

bool breakPressed() { return breakFlag != 0; }

void pollBreak() {
  if (breakFlag != 0) throw BreakRequested{};
}

void resetBreak() { breakFlag = 0; }

void pressBreakKey() { ::raise(SIGINT); }

}  // namespace sagmax
