#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sagmax {

// The entry numbers a run can pick for one entry count: every number the run's own generator
// reaches from some time of day, lowest to highest.
struct PickRange {
  int lowest = 1;
  int highest = 1;
  // Whether each number from lowest to highest is reached, at number - lowest.
  std::vector<bool> reached = {true};

  bool holds(int number) const {
    return number >= lowest && number <= highest &&
           reached[static_cast<std::size_t>(number - lowest)];
  }
  // How many numbers a run can pick.
  std::size_t size() const;
  // "1 to 81", or "1" alone when the range holds one number; the numbers no run reaches
  // between the two are counted after them.
  std::string text() const;
};

// The range a run picks from: the picker's number for every state the generator can be seeded
// into by a time of day, drawn once as a run draws.
PickRange pickRange(std::int16_t entryCount);

}  // namespace sagmax
