#pragma once

#include <chrono>
#include <string>

#include "input/file_names.h"
#include "platform/file.h"
#include "platform/terminal.h"

namespace sagmax {

// The file the lock is held on: the RIP header, which every run opens anyway and nothing ever
// replaces, so every sagmax in a directory locks the same file.
inline constexpr const char* kRunLockFileName = kHeaderFileName;

// How long a run waits for an earlier run in the same directory to end.
inline constexpr std::chrono::seconds kRunLockWait{60};

// Waits until no other run holds the lock on the header file, then takes it: the lock lasts as
// long as the returned File, so one run at a time works in a directory and no lock file is
// left behind. A missing header fails, and stays missing. Fails with
// "another sagmax run in this directory has not finished" after limit; the break key and the
// ending signals end the wait at once.
File takeRunLock(Terminal& terminal, const std::string& headerName,
                 Terminal::Clock::duration limit = kRunLockWait);

// The same for the parts of the program that leave the terminal alone (sagmax --import): the
// wait is measured on the system's steady clock.
File takeRunLock(const std::string& headerName = kRunLockFileName,
                 Terminal::Clock::duration limit = kRunLockWait);

}  // namespace sagmax
