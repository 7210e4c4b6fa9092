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
  EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
  ~EndingSignalsHeld();

 private:
  // What was held before, given back at the end.
  struct Before;
  std::unique_ptr<Before> before_;
};

}  // namespace sagmax
