#include "check/pick_range.h"

#include <algorithm>

#include "input/entry_picker.h"

namespace sagmax {
namespace {

// The generator's largest draw, (2^24 - 1) / 2^24, which a float holds exactly.
constexpr float kLargestDraw = 0x1.fffffep-1f;

}  // namespace

std::string PickRange::text() const {
  if (lowest == highest) return std::to_string(lowest);
  return std::to_string(lowest) + " to " + std::to_string(highest);
}

PickRange pickRange(std::int16_t entryCount) {
  const int first = static_cast<int>(pickNumber(0.0f, entryCount));
  const int last = static_cast<int>(pickNumber(kLargestDraw, entryCount));
  // A negative count picks downwards from 1.
  return {std::min(first, last), std::max(first, last)};
}

}  // namespace sagmax
