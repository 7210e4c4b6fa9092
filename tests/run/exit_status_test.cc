#include "run/exit_status.h"

#include <gtest/gtest.h>

namespace sagmax {
namespace {

// Batch files, cron mail and BBS events test these numbers, so they are part of the program's
// interface and must never move.
TEST(ExitStatus, KeepsTheNumbersCallersTest) {
  EXPECT_EQ(static_cast<int>(ExitSuccess), 0);
  EXPECT_EQ(static_cast<int>(ExitFailure), 1);
  EXPECT_EQ(static_cast<int>(ExitInterrupted), 130);
}

}  // namespace
}  // namespace sagmax
