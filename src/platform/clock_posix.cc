#include <time.h>

#include "platform/clock.h"
#include "platform/failure.h"

namespace sagmax {

TimeOfDay localTimeOfDay() {
  struct timespec now {};
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) failWithErrno("cannot read the clock");
  struct tm local {};
  if (::localtime_r(&now.tv_sec, &local) == nullptr) {
    failWithErrno("cannot convert the clock to local time");
  }
  // A leap second (tm_sec 60) is folded into the last ordinary second of the minute, so the
  // time of day stays within the range the seeding expects.
  const int seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
  return TimeOfDay{local.tm_hour, local.tm_min, seconds,
                   static_cast<int>(now.tv_nsec / 10'000'000)};
}

}  // namespace sagmax
