#pragma once

#include <cstdint>
#include <string>

#include "input/pick_generator.h"
#include "platform/clock.h"

namespace sagmax {

// The entry number for a draw r in [0, 1): floor(r * entryCount) + 1, from 1 to entryCount for
// positive counts, from entryCount + 1 to 1 for negative ones, and 1 for a count of 0.
float pickNumber(float r, std::int16_t entryCount);

// The key text that marks the entry numbered number in the entry file, for instance "17:".
std::string entryKey(float number);

// Chooses which entry a run shows: seeded once from the clock, drawn from once.
class EntryPicker {
 public:
  // Seeds the generator from the time of day at which the run starts.
  void seedFromClock(const TimeOfDay& time);
  // Draws once and returns the key of the picked entry number.
  std::string pick(std::int16_t entryCount);
  // The generator itself, so tests can set and inspect its state.
  PickGenerator& generator() { return generator_; }

 private:
  PickGenerator generator_;
};

}  // namespace sagmax
