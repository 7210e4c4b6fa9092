#include "platform/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace sagmax {
namespace {

// Sets TZ, or removes it for nullptr, and has the C runtime read it again.
void setZone(const char* zone) {
#ifdef _WIN32
  ::_putenv_s("TZ", zone != nullptr ? zone : "");
  ::_tzset();
#else
  if (zone != nullptr) {
    ::setenv("TZ", zone, 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
#endif
}

// Puts the process in a fixed time zone for one test and restores the old one afterwards.
class FixedZone {
 public:
  explicit FixedZone(const char* zone) {
    if (const char* old = ::getenv("TZ")) old_ = old;
    setZone(zone);
  }
  ~FixedZone() { setZone(old_ ? old_->c_str() : nullptr); }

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
  // time() may run on a coarser clock than the one the program reads, and so still show the
  // second before when that clock has just passed into the next: one second past is allowed.
  for (long t = before; t <= after + 1; ++t) seen = seen || (t + kOffset) % 86400 == gotSeconds;
  EXPECT_TRUE(seen) << "got " << got.hours << ":" << got.minutes << ":" << got.seconds
                    << ", UTC seconds " << before << " to " << after;
}

}  // namespace
}  // namespace sagmax
