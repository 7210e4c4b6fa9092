#include "run/run_sequence.h"

#include <exception>
#include <string>

#include "input/config.h"
#include "input/entry_file.h"
#include "input/entry_picker.h"
#include "platform/break_signal.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/standard_streams.h"
#include "platform/write_signals.h"
#include "screens/ansi_screen_writer.h"
#include "screens/mono_screen_writer.h"
#include "screens/rip_screen_builder.h"
#include "screens/screen_destinations.h"
#include "screens/screen_set.h"
#include "session/run_lock.h"

namespace sagmax {
namespace {

// Opening files, reading and writing, and every console call poll the break key, so a break
// is seen between any two operations of the run.
// The run lock is the caller's, so that it is still held through the error exit's pause.
// Every step that can fail comes before the first screen changes: the screens are made whole
// beside their destinations and then renamed into place one right after another.
void runSteps(Terminal& terminal, OperatorConsole& console, File& runLock) {
  console.clear();
  EntryPicker picker;
  picker.seedFromClock(localTimeOfDay());
  console.showBanner();
  const Config config = readConfig();
  const RipScreenBuilder rip;
  throwIf(screenDestinationsFailure(config, rip));
  throwIf(rip.joinFailure(config));
  runLock = takeRunLock(terminal, rip.headerName);
  throwIf(rip.headerFailure());
  const std::string key = picker.pick(config.entryCount);
  const Entry entry = EntryFile{}.lookUp(key);
  ScreenSet screens;
  screens.add("MONO screen", config.monoPath, monoScreen(config, entry));
  screens.add("ANSI screen", config.ansiPath, ansiScreen(config, entry));
  screens.add("RIP screen", copyDestination(config.ripCopyTail), rip.screen(entry));
  rip.removeLeftoverBody();
  console.blankStatusRows();
  screens.putInPlace();
  try {
    console.showStatus();
  } catch (const Failure& failure) {
    // The screens are in place and stay so; only the operator's console missed it.
    throw Failure(std::string(failure.what()) + "; the three screens show the new maxim already");
  }
  pollBreak();
}

void reportCause(const Failure& failure) {
  if (standardErrorIsTerminal()) return;
  writeStandardError("sagmax: " + std::string(failure.what()) + "\n");
}

}  // namespace

ExitStatus RunSequence(Terminal& terminal) {
  OperatorConsole console(terminal);
  // Held from before the header check until this function returns, so a second run in the
  // same directory waits until this one has ended.
  File runLock;
  try {
    installBreakHandler();
    // Checked here, where a failure takes the error exit: a write past a file-size limit must
    // fail with its reason, never end the run with no word.
    makeWriteLimitsErrors();
    runSteps(terminal, console, runLock);
    return ExitSuccess;
  } catch (const Failure& failure) {
    return ErrorExit(console, failure);
  } catch (const BreakRequested&) {
    return BreakExit(console);
  } catch (const std::exception& error) {
    // Running out of memory, say: it fails the run like any other failure.
    return ErrorExit(console, Failure("internal error", error.what()));
  }
}

ExitStatus ErrorExit(OperatorConsole& console, const Failure& failure) {
  reportCause(failure);
  try {
    try {
      console.showErrorNotice();
    } catch (const Failure&) {
      // The notice cannot be printed (standard output closed, say); the cause is reported
      // already, and the pause still keeps whatever the screen shows in view.
    }
    console.pause(5);
  } catch (const BreakRequested&) {
    return BreakExit(console);
  }
  return ExitFailure;
}

ExitStatus BreakExit(OperatorConsole& console) {
  try {
    console.showBreak();
  } catch (const Failure&) {
    // Nowhere left to show the break texts; the status still says what happened.
  } catch (const BreakRequested&) {
    // The break texts would wait on output that nobody takes (a full pipe, say).
  }
  return ExitInterrupted;
}

}  // namespace sagmax
