#pragma once

#include <memory>

namespace sagmax {

// While one exists, a signal sent to end the program (SIGTERM, SIGHUP and the like) waits, and
// takes effect as soon as the last one is gone: a few steps that must all happen or none, such
// as putting the screens in place one after another, are never cut in two by one. Nothing in
// between may wait for anything outside the program. Only SIGKILL, a fault of the program and,
// on Windows, which has no such signals, the end of the process still stop it there.
class EndingSignalsHeld {
 public:
  // Fails when the system does not hold them.
  EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
  // Lets them through again, unless release() has: on the way out of a failure, unchecked.
  ~EndingSignalsHeld();

  // Lets them through again once the steps are done, failing when the system does not, so a
  // signal that came meanwhile is never silently lost.
  void release();

 private:
  // What was held before, given back at the end.
  struct Before;
  std::unique_ptr<Before> before_;
  bool released_ = false;
};

}  // namespace sagmax
