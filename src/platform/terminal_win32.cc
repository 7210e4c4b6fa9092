#include <windows.h>

#include <atomic>
#include <vector>

#include "platform/failure.h"
#include "platform/handle_writer_win32.h"
#include "platform/screen_commands.h"
#include "platform/system_error_win32.h"
#include "platform/terminal.h"

namespace sagmax {
namespace {

constexpr char kResetAttributes[] = "\x1b[0m";

// What the console control handler needs to give the console back: set before the handler is
// installed and then only read, except for the one flag that makes the giving back happen once.
struct SavedConsole {
  HANDLE keyboard = INVALID_HANDLE_VALUE;
  DWORD keyboardMode = 0;
  bool keyboardModeChanged = false;
  HANDLE screen = INVALID_HANDLE_VALUE;
  DWORD screenMode = 0;
  bool screenModeChanged = false;
  WORD attributes = 0;
  CONSOLE_CURSOR_INFO cursor{};
  bool screenSaved = false;
  std::atomic<bool> pending{false};
};
SavedConsole saved;

bool valid(HANDLE handle) { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }

// Called on the way out of the destructor and from the control handler's thread when the
// window is closed or the session ends; whichever comes first does it.
void giveBackConsole() {
  if (!saved.pending.exchange(false)) return;
  if (saved.screenSaved) {
    // With virtual-terminal processing on, the rendition lives in the terminal; reset it first
    // so our last colour (which may blink) does not stay for the command prompt.
    if (saved.screenModeChanged) (void)writeWhole(saved.screen, kResetAttributes);
    ::SetConsoleTextAttribute(saved.screen, saved.attributes);
    ::SetConsoleCursorInfo(saved.screen, &saved.cursor);
  }
  if (saved.screenModeChanged) ::SetConsoleMode(saved.screen, saved.screenMode);
  if (saved.keyboardModeChanged) ::SetConsoleMode(saved.keyboard, saved.keyboardMode);
}

BOOL WINAPI onConsoleEnd(DWORD event) {
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    giveBackConsole();
  }
  // The next handler, or the system's, still ends the process as it would have.
  return FALSE;
}

// Opens the process's console device when a standard stream is redirected away from it; none
// when the process has no console at all (a task started without one).
HANDLE openConsoleDevice(const wchar_t* name) {
  return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return valid(handle) && ::GetConsoleMode(handle, &mode) != 0;
}

class Win32Terminal final : public Terminal {
 public:
  Win32Terminal() {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    output_ = ::GetStdHandle(STD_OUTPUT_HANDLE);
    inputIsConsole_ = isConsole(input);
    outputIsConsole_ = isConsole(output_);
    if (!inputIsConsole_) ownKeyboard_ = openConsoleDevice(L"CONIN$");
    if (!outputIsConsole_) ownScreen_ = openConsoleDevice(L"CONOUT$");
    keyboard_ = inputIsConsole_ ? input : ownKeyboard_;
    screen_ = outputIsConsole_ ? output_ : ownScreen_;
    if (!isConsole(keyboard_)) keyboard_ = INVALID_HANDLE_VALUE;
    if (!isConsole(screen_)) screen_ = INVALID_HANDLE_VALUE;

    if (valid(keyboard_) && ::GetConsoleMode(keyboard_, &saved.keyboardMode)) {
      // Keys arrive as input events, not edited lines, and are not echoed over our screen.
      // Without processed input Ctrl-C is an ordinary key; Ctrl-Break still raises its event,
      // which is our break key.
      const DWORD raw =
          saved.keyboardMode & ~(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
      saved.keyboard = keyboard_;
      saved.keyboardModeChanged = ::SetConsoleMode(keyboard_, raw) != 0;
    }

    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (valid(screen_) && ::GetConsoleScreenBufferInfo(screen_, &info) &&
        ::GetConsoleCursorInfo(screen_, &saved.cursor)) {
      saved.screen = screen_;
      saved.attributes = info.wAttributes;
      saved.screenSaved = true;
      // Where the console carries out ECMA-48 sequences itself they go to it as they are;
      // elsewhere (older Windows) they are turned into console calls.
      if (::GetConsoleMode(screen_, &saved.screenMode)) {
        const DWORD terminalMode =
            saved.screenMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
        saved.screenModeChanged = ::SetConsoleMode(screen_, terminalMode) != 0;
      }
      virtualTerminal_ = saved.screenModeChanged;
      attributes_ = info.wAttributes;
    } else {
      screen_ = INVALID_HANDLE_VALUE;
    }

    saved.pending = true;
    ::SetConsoleCtrlHandler(onConsoleEnd, TRUE);
    if (saved.screenSaved) setCursorVisible(false);
  }

  ~Win32Terminal() override {
    giveBackConsole();
    ::SetConsoleCtrlHandler(onConsoleEnd, FALSE);
    saved.screenSaved = saved.screenModeChanged = saved.keyboardModeChanged = false;
    if (valid(ownKeyboard_)) ::CloseHandle(ownKeyboard_);
    if (valid(ownScreen_)) ::CloseHandle(ownScreen_);
  }

  void control(std::string_view sequence) override {
    if (!valid(screen_)) return;
    if (virtualTerminal_) {
      if (!writeWhole(screen_, sequence)) failWithLastError("cannot write to the terminal");
      return;
    }
    for (const ScreenCommand& command : commands_.read(sequence)) carryOut(command);
  }

  void text(std::string_view bytes) override {
    if (writeWhole(output_, bytes)) return;
    // A process started without standard handles has none to write to, and no error code.
    if (!valid(output_)) throw Failure("cannot write to standard output", "there is none");
    failWithLastError("cannot write to standard output");
  }

  std::size_t waitingKeys() override {
    if (!valid(keyboard_)) return 0;
    DWORD count = 0;
    if (!::GetNumberOfConsoleInputEvents(keyboard_, &count) || count == 0) return 0;
    std::vector<INPUT_RECORD> events(count);
    DWORD seen = 0;
    // Peeking leaves every event in the buffer, so the key that ends the pause stays unread.
    if (!::PeekConsoleInputA(keyboard_, events.data(), count, &seen)) return 0;
    std::size_t keys = 0;
    for (DWORD i = 0; i < seen; ++i) {
      // Every key going down counts, Shift, Ctrl and Alt alone included; key releases, the
      // mouse and window changes do not.
      if (events[i].EventType == KEY_EVENT && events[i].Event.KeyEvent.bKeyDown) ++keys;
    }
    return keys;
  }

  void sleepFor(Clock::duration duration) override {
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(duration).count();
    ::Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
  }

  Clock::time_point now() override { return Clock::now(); }

  void emptyKeyboard() override {
    if (valid(keyboard_)) ::FlushConsoleInputBuffer(keyboard_);
  }

  void readKey() override {
    if (!valid(keyboard_)) return;
    for (;;) {
      INPUT_RECORD event{};
      DWORD got = 0;
      // A failed read ends the wait as a key would: the run must not hang on a broken console.
      if (!::ReadConsoleInputA(keyboard_, &event, 1, &got) || got == 0) return;
      if (event.EventType == KEY_EVENT && event.Event.KeyEvent.bKeyDown) return;
    }
  }

  bool inputRedirected() const override { return !inputIsConsole_; }
  bool outputRedirected() const override { return !outputIsConsole_; }

 private:
  void setCursorVisible(bool visible) {
    CONSOLE_CURSOR_INFO cursor = saved.cursor;
    cursor.bVisible = visible ? TRUE : FALSE;
    ::SetConsoleCursorInfo(screen_, &cursor);
  }

  // Carries out one command with console calls, within the visible window: row 1 is its top.
  void carryOut(const ScreenCommand& command) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(screen_, &info)) {
      failWithLastError("cannot write to the terminal");
    }
    const SMALL_RECT window = info.srWindow;
    switch (command.kind) {
      case ScreenCommand::kColour:
        // The console shows no blinking; a blinking colour shows as its steady self.
        attributes_ = static_cast<WORD>((attributes_ & ~0xFF) | (command.first & 15) |
                                        ((command.second & 7) << 4));
        if (!::SetConsoleTextAttribute(screen_, attributes_)) {
          failWithLastError("cannot write to the terminal");
        }
        break;
      case ScreenCommand::kClear: {
        const SHORT width = static_cast<SHORT>(window.Right - window.Left + 1);
        for (SHORT row = window.Top; row <= window.Bottom; ++row) {
          const COORD start{window.Left, row};
          DWORD done = 0;
          if (!::FillConsoleOutputCharacterA(screen_, ' ', width, start, &done) ||
              !::FillConsoleOutputAttribute(screen_, attributes_, width, start, &done)) {
            failWithLastError("cannot write to the terminal");
          }
        }
        moveTo(window, 1, 1);
        break;
      }
      case ScreenCommand::kMoveTo:
        moveTo(window, command.first, command.second);
        break;
      case ScreenCommand::kShowCursor:
      case ScreenCommand::kHideCursor:
        setCursorVisible(command.kind == ScreenCommand::kShowCursor);
        break;
    }
  }

  void moveTo(const SMALL_RECT& window, int row, int column) {
    const COORD at{static_cast<SHORT>(window.Left + column - 1),
                   static_cast<SHORT>(window.Top + row - 1)};
    if (!::SetConsoleCursorPosition(screen_, at)) failWithLastError("cannot write to the terminal");
  }

  HANDLE output_ = INVALID_HANDLE_VALUE;
  HANDLE keyboard_ = INVALID_HANDLE_VALUE;
  HANDLE screen_ = INVALID_HANDLE_VALUE;
  HANDLE ownKeyboard_ = INVALID_HANDLE_VALUE;
  HANDLE ownScreen_ = INVALID_HANDLE_VALUE;
  bool inputIsConsole_ = false;
  bool outputIsConsole_ = false;
  bool virtualTerminal_ = false;
  WORD attributes_ = 0;
  ScreenCommandReader commands_;
};

}  // namespace

std::unique_ptr<Terminal> openProcessTerminal() { return std::make_unique<Win32Terminal>(); }

}  // namespace sagmax
