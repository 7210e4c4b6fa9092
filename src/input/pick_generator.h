#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace sagmax {

// The pick's pseudo-random generator: a 24-bit state, advanced by a linear congruence.
struct PickGenerator {
  // The state, 0 to 16,777,215; 327,680 (hexadecimal 050000) until seeded.
  std::uint32_t seed = 327680;
};

// How many clock seeds there are: a time of day seeds the generator with 16 bits.
inline constexpr std::uint32_t kClockSeeds = 65536;

// The 16 bits a time of day seeds the generator with, made from the seconds since midnight.
std::uint16_t clockSeed(const TimeOfDay& time);

// The state after seeding: bits 8 to 23 of seed are replaced by clockSeed, bits 0 to 7 are kept.
std::uint32_t seededState(std::uint32_t seed, std::uint16_t clockSeed);

// Advances the generator once and returns the new state as a fraction r in [0, 1).
float draw(PickGenerator& generator);

}  // namespace sagmax
