#include <windows.h>

#include <ctime>

#include "platform/clock.h"
#include "platform/failure.h"

namespace sagmax {
namespace {

// FILETIME counts 100-nanosecond intervals from 1601; time_t counts seconds from 1970.
constexpr unsigned long long kIntervalsPerSecond = 10'000'000;
constexpr unsigned long long kSecondsFrom1601To1970 = 11'644'473'600;

}  // namespace

TimeOfDay localTimeOfDay() {
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  const unsigned long long intervals =
      (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  const __time64_t seconds =
      static_cast<__time64_t>(intervals / kIntervalsPerSecond - kSecondsFrom1601To1970);
  // The C runtime's conversion, not GetLocalTime, so that TZ is honoured as the C runtime reads it.
  std::tm local{};
  if (::_localtime64_s(&local, &seconds) != 0) {
    throw Failure("cannot convert the clock to local time", "invalid time");
  }
  const int hundredths = static_cast<int>(intervals % kIntervalsPerSecond / 100'000);
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, hundredths};
}

}  // namespace sagmax
