/*
 * Checks how a run takes the lock on the header file: at once, after waiting for another run, or
 * not at all. The other run is a second open of the same file in this process, and the terminal's
 * sleep hook lets a test change things in the middle of the wait.
 */
#include "session/run_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/break_signal.h"
#include "platform/failure.h"
#include "run/fake_terminal.h"
#include "support/scratch_dir.h"

namespace sagmax {
namespace {

using namespace std::chrono_literals;
using testing::FakeTerminal;

// A fake terminal that does something of the test's each time the waiting run sleeps.
class TerminalWithSleepHook : public FakeTerminal {
 public:
  std::function<void(int)> onSleep;

  void sleepFor(Clock::duration duration) override {
    FakeTerminal::sleepFor(duration);
    // The base call comes first, so the count handed to the hook includes the sleep just made.
    if (onSleep) onSleep(sleeps);
  }
};

class RunLockTest : public ::testing::Test {
 protected:
  RunLockTest() : header_(dir_.write("sagmax.nfo", "header")) {}

  // Another run holding the lock.
  File otherRun() {
    // The lock lasts as long as the returned File, so callers must keep it in a named variable.
    File file = openReadWrite(header_);
    EXPECT_TRUE(file.tryLock());
    return file;
  }

  // Must stay declared before header_, whose initialiser writes into it.
  ScratchDir dir_;
  std::string header_;
  TerminalWithSleepHook terminal_;
};

TEST_F(RunLockTest, AFreeDirectoryIsTakenAtOnceAndHeldUntilTheFileGoes) {
  {
    File lock = takeRunLock(terminal_, header_);
    EXPECT_EQ(terminal_.sleeps, 0);
    EXPECT_FALSE(openReadWrite(header_).tryLock());
  }
  EXPECT_TRUE(openReadWrite(header_).tryLock());
}

TEST_F(RunLockTest, GivesUpAfterSixtySecondsNamingTheOtherRun) {
  File other = otherRun();
  try {
    takeRunLock(terminal_, header_);
    ADD_FAILURE() << "the lock was taken from another run";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "another sagmax run in this directory has not finished");
  }
  EXPECT_EQ(terminal_.elapsed, 60s);
}

// A limit that is no whole number of the waiting run's looks: the last sleep is cut short, so
// the wait never runs past its limit.
TEST_F(RunLockTest, GivesUpAtALimitBetweenTwoLooks) {
  File other = otherRun();
  EXPECT_THROW(takeRunLock(terminal_, header_, 50ms), Failure);
  EXPECT_EQ(terminal_.elapsed, 50ms);
  // Two full sleeps and a shorter third make 50 ms, so a full one lies between 16.7 and 25 ms;
  // another interval could change this count.
  EXPECT_EQ(terminal_.sleeps, 3);
}

TEST_F(RunLockTest, TakesItsTurnWhenTheOtherRunEnds) {
  // Optional, so that the hook can destroy the File, and with it the lock, during the wait.
  std::optional<File> other = otherRun();
  terminal_.onSleep = [&](int sleeps) {
    if (sleeps == 100) other.reset();
  };
  File lock = takeRunLock(terminal_, header_);
  EXPECT_EQ(terminal_.sleeps, 100);
  EXPECT_FALSE(openReadWrite(header_).tryLock());
}

TEST_F(RunLockTest, TheBreakKeyEndsTheWait) {
  installBreakHandler();
  File other = otherRun();
  terminal_.onSleep = [](int sleeps) {
    if (sleeps == 3) pressBreakKey();
  };
  EXPECT_THROW(takeRunLock(terminal_, header_), BreakRequested);
  // The expectation above does not end the test when it fails, so the break is cleared for later
  // tests either way.
  resetBreak();
  EXPECT_EQ(terminal_.sleeps, 3);
}

TEST_F(RunLockTest, AMissingHeaderFailsAndIsNotMade) {
  const std::string missing = dir_.file("none.nfo");
  EXPECT_THROW(takeRunLock(terminal_, missing), Failure);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace sagmax
