#include <windows.h>

#include <atomic>
#include <thread>

#include "platform/break_signal.h"
#include "platform/failure.h"
#include "platform/system_error_win32.h"

namespace sagmax {
namespace {

// Set from the thread the system starts for console control events.
std::atomic<bool> breakSeen{false};

BOOL WINAPI onControlEvent(DWORD event) {
  switch (event) {
    case CTRL_BREAK_EVENT:
      breakSeen = true;
      return TRUE;
    case CTRL_C_EVENT:
      // Ctrl-C is an ordinary key during the run; the keyboard reports it as one, and an event
      // sent some other way is ignored.
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void installBreakHandler() {
  static bool installed = false;
  if (installed) return;
  if (!::SetConsoleCtrlHandler(onControlEvent, TRUE)) {
    failWithLastError("cannot catch the break key");
  }
  installed = true;
}

bool breakPressed() { return breakSeen.load(); }

void pollBreak() {
  if (breakSeen.load()) throw BreakRequested{};
}

void resetBreak() { breakSeen = false; }

// The system calls control handlers on a thread of its own; so does this, and it waits for the
// handler to finish, so the break is seen by the time it returns.
void pressBreakKey() {
  std::thread([] { onControlEvent(CTRL_BREAK_EVENT); }).join();
}

}  // namespace sagmax
