#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string_view>

namespace sagmax {

// The operator's terminal: a screen that takes control sequences, a stream for printed text,
// and a keyboard. The console drives it; tests put a fake in its place.
// The PC's text-mode palette numbers its eight colours blue first, ECMA-48 red first: a colour's
// number in one order, indexed by its number in the other. The exchange is its own inverse, so
// the one table serves both ways.
inline constexpr int kOtherColourOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

class Terminal {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~Terminal() = default;

  // Sends control sequences to the screen; does nothing when there is no screen.
  virtual void control(std::string_view sequence) = 0;
  // Sends printed text: to the screen, or to standard output when that is redirected.
  virtual void text(std::string_view bytes) = 0;
  // How many bytes wait in the keyboard buffer, unread; 0 when there is no keyboard.
  virtual std::size_t waitingKeys() = 0;
  // Sleeps for about the given time; returns early when a signal arrives.
  virtual void sleepFor(Clock::duration duration) = 0;
  // The monotonic time the pause is measured on.
  virtual Clock::time_point now() = 0;
  // Throws away whatever waits in the keyboard buffer.
  virtual void emptyKeyboard() = 0;
  // Waits for one key and consumes it; returns at once when there is no keyboard.
  virtual void readKey() = 0;
  // True when standard input is not a terminal.
  virtual bool inputRedirected() const = 0;
  // True when standard output is not a terminal.
  virtual bool outputRedirected() const = 0;
};

// The process's own terminal: standard output when it is a terminal, otherwise the controlling
// terminal when there is one, otherwise none (the run from cron). While it is open the keyboard
// reads keys one at a time without echo and the cursor is hidden; both are given back when it
// is destroyed, and also when SIGTERM or SIGHUP ends the program.
std::unique_ptr<Terminal> openProcessTerminal();

}  // namespace sagmax
