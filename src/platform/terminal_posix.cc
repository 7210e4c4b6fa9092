#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/break_signal.h"
#include "platform/failure.h"
#include "platform/terminal.h"

namespace sagmax {
namespace {

constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kHideCursor[] = "\x1b[?25l";
// Leaves the shell its ordinary colours rather than our last one (which may blink).
constexpr char kResetAttributes[] = "\x1b[0m";

// What the signal handlers need to give the terminal back and take it again; plain values,
// set before the handlers are installed, read only from async-signal-safe code.
struct SavedTerminal {
  int keyboard = -1;
  // The run set the keyboard's modes at its start, so it gives them back and takes them again.
  bool ownsModes = false;
  // The keyboard is in the run's modes right now.
  bool modesChanged = false;
  struct termios modes {};
  struct termios runModes {};
  int screen = -1;
};
SavedTerminal saved;

void writeQuietly(int descriptor, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(descriptor, bytes, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes += done;
    size -= static_cast<std::size_t>(done);
  }
}

template <std::size_t N>
void writeQuietly(int descriptor, const char (&bytes)[N]) {
  writeQuietly(descriptor, bytes, N - 1);
}

bool inForeground(int descriptor) { return ::tcgetpgrp(descriptor) == ::getpgrp(); }

// Async-signal-safe: only tcsetattr and write.
void giveBackTerminal() {
  if (saved.modesChanged) {
    // TCSANOW, not TCSAFLUSH: a key that ended the pause stays for the shell.
    ::tcsetattr(saved.keyboard, TCSANOW, &saved.modes);
    saved.modesChanged = false;
  }
  if (saved.screen >= 0) {
    writeQuietly(saved.screen, kResetAttributes);
    writeQuietly(saved.screen, kShowCursor);
  }
}

// The reverse of giveBackTerminal, for a job continued after a stop; a job continued in the
// background leaves the terminal to the shell that now has it. Async-signal-safe.
void takeTerminalAgain() {
  if (saved.ownsModes && inForeground(saved.keyboard) &&
      ::tcsetattr(saved.keyboard, TCSANOW, &saved.runModes) == 0) {
    saved.modesChanged = true;
  }
  if (saved.screen >= 0 && inForeground(saved.screen)) writeQuietly(saved.screen, kHideCursor);
}

void catchSignal(int signal, void (*handler)(int), int flags = 0) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  // No other signal may run its handler in the middle of this one's.
  sigfillset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

extern "C" void onTermination(int signal) {
  giveBackTerminal();
  ::_exit(128 + signal);
}

// Ctrl-Z: the terminal goes back to the shell for as long as the job is stopped.
extern "C" void onStop(int) {
  const int error = errno;
  giveBackTerminal();
  // Stop for real: the default action of a SIGTSTP that waits until this handler unblocks it.
  ::signal(SIGTSTP, SIG_DFL);
  ::raise(SIGTSTP);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  // Here the job has been continued (SIGCONT).
  catchSignal(SIGTSTP, onStop, SA_RESTART);
  takeTerminalAgain();
  errno = error;
}

// The signals whose default action ends the process and that can come from outside: each one
// gives the terminal back first. The faults of the program itself (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT, SIGSYS, SIGTRAP) keep their default action and their core dump.
constexpr int kEndingSignals[] = {
    SIGTERM,   SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};

void catchEndingSignals() {
  for (const int signal : kEndingSignals) catchSignal(signal, onTermination);
#ifdef SIGRTMIN
  // Real-time signals end the process by default too.
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) catchSignal(signal, onTermination);
#endif
}

class PosixTerminal final : public Terminal {
 public:
  PosixTerminal() {
    inputIsTerminal_ = ::isatty(STDIN_FILENO) == 1;
    outputIsTerminal_ = ::isatty(STDOUT_FILENO) == 1;
    if (!inputIsTerminal_ || !outputIsTerminal_) {
      // O_NOCTTY: opening must never make this terminal ours when we have none.
      controlling_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    screen_ = outputIsTerminal_ ? STDOUT_FILENO : controlling_;
    keyboard_ = inputIsTerminal_ ? STDIN_FILENO : controlling_;

    // A run started in the background must never be stopped by the terminal for writing to it
    // or changing its modes.
    ::signal(SIGTTOU, SIG_IGN);
    // Nor for reading it, once Ctrl-Z and bg have sent the run to the background: the read
    // fails instead and ends the wait for a key.
    ::signal(SIGTTIN, SIG_IGN);
    // A closed pipe on standard output becomes a write error, which the run reports.
    ::signal(SIGPIPE, SIG_IGN);
    // A file-size limit (ulimit -f) becomes a write error (EFBIG) too, instead of ending the
    // process with no word and the terminal not given back.
    ::signal(SIGXFSZ, SIG_IGN);

    saved.screen = screen_;
    // Only the foreground job owns the keyboard; a background run just waits its time out.
    if (keyboard_ >= 0 && inForeground(keyboard_) && ::tcgetattr(keyboard_, &saved.modes) == 0) {
      struct termios raw = saved.modes;
      // Keys arrive one at a time (no line editing) and are not echoed over our screen.
      raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
      // ISIG stays on: the interrupt key still raises SIGINT, which is our break key.
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      saved.keyboard = keyboard_;
      saved.runModes = raw;
      if (::tcsetattr(keyboard_, TCSANOW, &raw) == 0) {
        saved.ownsModes = true;
        saved.modesChanged = true;
      } else {
        keyboard_ = -1;
      }
    } else {
      keyboard_ = -1;
    }

    catchEndingSignals();
    // SA_RESTART: a stop and a continue are no reason to end the wait for a key.
    catchSignal(SIGTSTP, onStop, SA_RESTART);

    if (screen_ >= 0) writeQuietly(screen_, kHideCursor);
  }

  ~PosixTerminal() override {
    saved.ownsModes = false;
    giveBackTerminal();
    saved.screen = -1;
    if (controlling_ >= 0) ::close(controlling_);
  }

  void control(std::string_view sequence) override {
    if (screen_ < 0) return;
    writeAll(screen_, sequence, "cannot write to the terminal");
  }

  void text(std::string_view bytes) override {
    writeAll(STDOUT_FILENO, bytes, "cannot write to standard output");
  }

  std::size_t waitingKeys() override {
    if (keyboard_ < 0) return 0;
    int count = 0;
    if (::ioctl(keyboard_, FIONREAD, &count) != 0 || count < 0) return 0;
    return static_cast<std::size_t>(count);
  }

  void sleepFor(Clock::duration duration) override {
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(duration);
    struct timespec request {};
    request.tv_sec = static_cast<time_t>(nanoseconds.count() / 1000000000);
    request.tv_nsec = static_cast<long>(nanoseconds.count() % 1000000000);
    // EINTR ends the sleep early, so the caller sees a break at once.
    ::nanosleep(&request, nullptr);
  }

  Clock::time_point now() override { return Clock::now(); }

  void emptyKeyboard() override {
    if (keyboard_ >= 0) ::tcflush(keyboard_, TCIFLUSH);
  }

  void readKey() override {
    if (keyboard_ < 0) return;
    char key;
    // Any outcome ends the wait: a key, the end of input, an error, or a signal. A (void) cast
    // does not quiet warn_unused_result, so the count is taken and let go.
    [[maybe_unused]] const ssize_t count = ::read(keyboard_, &key, 1);
  }

  bool inputRedirected() const override { return !inputIsTerminal_; }
  bool outputRedirected() const override { return !outputIsTerminal_; }

 private:
  // A write that waits on a full pipe nobody reads, or a stalled logger, must never outlast
  // the break key: the break interrupts the write, and from then on no write waits, so the
  // break's own texts cannot hold the run either.
  static void writeAll(int descriptor, std::string_view bytes, const char* what) {
    const char* data = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0) {
      if (breakPressed() && !writableSoon(descriptor)) throw BreakRequested{};
      const ssize_t done = ::write(descriptor, data, size);
      if (done < 0) {
        if (errno == EINTR) continue;
        failWithErrno(what);
      }
      data += done;
      size -= static_cast<std::size_t>(done);
    }
  }

  // True when a write to the descriptor can go ahead within a moment.
  static bool writableSoon(int descriptor) {
    constexpr int kGraceMilliseconds = 200;
    struct pollfd wanted {};
    wanted.fd = descriptor;
    wanted.events = POLLOUT;
    int ready;
    do {
      ready = ::poll(&wanted, 1, kGraceMilliseconds);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (wanted.revents & POLLOUT) != 0;
  }

  bool inputIsTerminal_ = false;
  bool outputIsTerminal_ = false;
  int controlling_ = -1;
  int screen_ = -1;
  int keyboard_ = -1;
};

}  // namespace

std::unique_ptr<Terminal> openProcessTerminal() { return std::make_unique<PosixTerminal>(); }

}  // namespace sagmax
