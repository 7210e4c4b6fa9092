#include <signal.h>

#include "platform/ending_signals_held.h"
#include "platform/failure.h"

namespace sagmax {

struct EndingSignalsHeld::Before {
  sigset_t signals;
};

EndingSignalsHeld::EndingSignalsHeld() : before_(std::make_unique<Before>()) {
  sigset_t held;
  sigfillset(&held);
  // The program's own faults keep their default action and their core dump. The break key
  // waits too, which changes nothing: its handler only sets the flag that the run polls.
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP}) {
    sigdelset(&held, fault);
  }
  if (::sigprocmask(SIG_BLOCK, &held, &before_->signals) != 0) {
    failWithErrno("cannot hold the signals that end a run");
  }
}

EndingSignalsHeld::~EndingSignalsHeld() {
  if (!released_) ::sigprocmask(SIG_SETMASK, &before_->signals, nullptr);
}

void EndingSignalsHeld::release() {
  released_ = true;
  if (::sigprocmask(SIG_SETMASK, &before_->signals, nullptr) != 0) {
    failWithErrno("cannot let the signals that end a run through again");
  }
}

}  // namespace sagmax
