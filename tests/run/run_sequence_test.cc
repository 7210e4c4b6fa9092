#include "run/run_sequence.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/break_signal.h"
#include "run/fake_terminal.h"
#include "support/scratch_dir.h"

namespace sagmax {
namespace {

using namespace std::chrono_literals;
using testing::FakeTerminal;

const std::string kNotice = "ERROR: \r\nExiting SagMax.\r\n";

// Runs a test body with the current directory set to a scratch directory.
class InScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(scratch_.path());
    resetBreak();
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    resetBreak();
  }

  ScratchDir scratch_;
  std::filesystem::path previous_;
};

// A terminal whose printed text cannot be written, as when standard output is a full disk.
class BrokenOutput : public FakeTerminal {
 public:
  void text(std::string_view) override { throw Failure("cannot write to standard output", "x"); }
};

// A terminal on which the break key is pressed as soon as the pause begins to sleep.
class BreakInThePause : public FakeTerminal {
 public:
  void sleepFor(Clock::duration duration) override {
    FakeTerminal::sleepFor(duration);
    pressBreakKey();
  }
};

TEST_F(InScratchDirectory, MissingConfigurationTakesTheErrorExitAfterTheBanner) {
  FakeTerminal terminal;
  EXPECT_EQ(RunSequence(terminal), ExitFailure);
  ASSERT_GE(terminal.printed.size(), kNotice.size());
  EXPECT_EQ(terminal.printed.substr(terminal.printed.size() - kNotice.size()), kNotice);
  EXPECT_EQ(terminal.printed.find("Creating"), std::string::npos);
  EXPECT_GE(terminal.elapsed, 4999ms);
  EXPECT_LE(terminal.elapsed, 5001ms);
  // The error exit touched no screen: only what was there stays.
  EXPECT_TRUE(std::filesystem::is_empty(scratch_.path()));
}

TEST_F(InScratchDirectory, ErrorExitStillPausesWhenTheNoticeCannotBePrinted) {
  BrokenOutput terminal;
  EXPECT_EQ(RunSequence(terminal), ExitFailure);
  EXPECT_GE(terminal.elapsed, 4999ms);
}

TEST_F(InScratchDirectory, BreakDuringTheErrorPauseEndsWithTheBreakStatus) {
  installBreakHandler();
  BreakInThePause terminal;
  EXPECT_EQ(RunSequence(terminal), ExitInterrupted);
  EXPECT_LT(terminal.elapsed, 200ms);
  const std::string tail = kNotice + "*Break*\r\nHit any key to return to system\r\n";
  ASSERT_GE(terminal.printed.size(), tail.size());
  EXPECT_EQ(terminal.printed.substr(terminal.printed.size() - tail.size()), tail);
  EXPECT_EQ(terminal.keysRead, 1);
}

}  // namespace
}  // namespace sagmax
