#include "platform/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace sagmax {
namespace {

// Puts the process in a fixed time zone for one test and restores the old one afterwards.
class FixedZone {
 public:
  explicit FixedZone(const char* zone) {
    if (const char* old = ::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~FixedZone() {
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(LocalTimeOfDayTest, IsTheLocalTimeToHundredths) {
  // Five and a half hours east of UTC, so a clock read in UTC would be caught.
  const FixedZone zone("SAG-5:30");
  constexpr long kOffset = 5 * 3600 + 30 * 60;
  const long before = static_cast<long>(::time(nullptr));
  const TimeOfDay got = localTimeOfDay();
  const long after = static_cast<long>(::time(nullptr));

  EXPECT_GE(got.hours, 0);
  EXPECT_LE(got.hours, 23);
  EXPECT_GE(got.minutes, 0);
  EXPECT_LE(got.minutes, 59);
  EXPECT_GE(got.seconds, 0);
  EXPECT_LE(got.seconds, 59);
  EXPECT_GE(got.hundredths, 0);
  EXPECT_LE(got.hundredths, 99);

  const long gotSeconds = (got.hours * 60L + got.minutes) * 60 + got.seconds;
  bool seen = false;
  for (long t = before; t <= after; ++t) seen = seen || (t + kOffset) % 86400 == gotSeconds;
  EXPECT_TRUE(seen) << "got " << got.hours << ":" << got.minutes << ":" << got.seconds
                    << ", UTC seconds " << before << " to " << after;
}

}  // namespace
}  // namespace sagmax
