#include <signal.h>

#include "platform/ending_signals_held.h"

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
  ::sigprocmask(SIG_BLOCK, &held, &before_->signals);
}

EndingSignalsHeld::~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_->signals, nullptr); }

}  // namespace sagmax
