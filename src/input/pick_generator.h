#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace sagmax {

// The pick's pseudo-random generator: a 24-bit state, advanced by a linear congruence.
struct PickGenerator {
  // The state, 0 to 16,777,215; 327,680 (hexadecimal 050000) until seeded.
  std::uint32_t seed = 327680;
};

// The state after seeding from a time of day: bits 8 to 23 of seed are replaced by a value
// made from the seconds since midnight, bits 0 to 7 are kept.
std::uint32_t seededState(std::uint32_t seed, const TimeOfDay& time);

// Advances the generator once and returns the new state as a fraction r in [0, 1).
float draw(PickGenerator& generator);

}  // namespace sagmax
