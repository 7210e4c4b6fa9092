#pragma once

#include <cstdint>
#include <string>

namespace sagmax {

// The entry numbers a run can pick for one entry count, lowest to highest.
struct PickRange {
  int lowest = 1;
  int highest = 1;

  bool holds(int number) const { return number >= lowest && number <= highest; }
  // "1 to 81", or "1" alone when the range holds one number.
  std::string text() const;
};

// The range a run picks from: the picker's own numbers for the smallest and the largest draw.
PickRange pickRange(std::int16_t entryCount);

}  // namespace sagmax
