#include "input/entry_picker.h"

#include <cmath>
#include <string>

namespace sagmax {

float pickNumber(float r, std::int16_t entryCount) {
  // The product is taken in double, where it is exact (24 by 16 bits). In float it could round
  // up to entryCount itself for r just below 1 and so pick one entry past the last.
  const double number = std::floor(static_cast<double>(r) * entryCount) + 1.0;
  return static_cast<float>(number);
}

std::string entryKey(float number) {
  // The number is always whole and within 16 bits, so the conversion is exact.
  return std::to_string(static_cast<long>(number)) + ':';
}

void EntryPicker::seedFromClock(const TimeOfDay& time) {
  generator_.seed = seededState(generator_.seed, clockSeed(time));
}

std::string EntryPicker::pick(std::int16_t entryCount) {
  return entryKey(pickNumber(draw(generator_), entryCount));
}

}  // namespace sagmax
