#include "input/pick_generator.h"

#include <bit>
#include <cstdint>

namespace sagmax {
namespace {

constexpr std::uint32_t kStateMask = 0xFFFFFF;  // the state is 24 bits wide
constexpr std::uint32_t kMultiplier = 16598013;
constexpr std::uint32_t kIncrement = 12820163;
constexpr float kStateRange = 16777216.0f;  // 2^24

}  // namespace

std::uint16_t clockSeed(const TimeOfDay& time) {
  // At most 8,639,999 hundredths in a day, well inside the 24 bits a float holds exactly, so the
  // single division below is the correctly rounded single-precision value of total / 100.
  const std::int32_t total =
      ((60 * time.hours + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
  const float secondsSinceMidnight = static_cast<float>(total) / 100.0f;
  const auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(secondsSinceMidnight));
  const auto top = static_cast<std::uint32_t>(bits >> 48) & 0xFFFF;
  const auto next = static_cast<std::uint32_t>(bits >> 32) & 0xFFFF;
  return static_cast<std::uint16_t>(top ^ next);
}

std::uint32_t seededState(std::uint32_t seed, std::uint16_t clockSeed) {
  return (std::uint32_t{clockSeed} << 8) | (seed & 0xFF);
}

float draw(PickGenerator& generator) {
  // Unsigned arithmetic wraps modulo 2^32, a multiple of 2^24, so masking afterwards gives the
  // product modulo 2^24.
  generator.seed = (generator.seed * kMultiplier + kIncrement) & kStateMask;
  // Any 24-bit whole number is exact in a float, and so is its quotient by 2^24.
  return static_cast<float>(generator.seed) / kStateRange;
}

}  // namespace sagmax
