#pragma once

namespace sagmax {

// A local time of day, to hundredths of a second.
struct TimeOfDay {
  int hours;       // 0 to 23
  int minutes;     // 0 to 59
  int seconds;     // 0 to 59
  int hundredths;  // 0 to 99
};

// The current local time of day, read from the system clock.
TimeOfDay localTimeOfDay();

}  // namespace sagmax
