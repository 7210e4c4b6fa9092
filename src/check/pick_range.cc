#include "check/pick_range.h"

#include <algorithm>
#include <cstddef>
#include <map>

#include "input/entry_picker.h"
#include "input/pick_generator.h"
#include "platform/clock.h"

namespace sagmax {
namespace {

constexpr int kHundredthsPerDay = 24 * 60 * 60 * 100;

// Every state a run's generator holds just before its one draw: the start state seeded from
// each time of day there is. Many times give the same state, so there are far fewer states
// than times; they are worked out once, from the run's own seeding.
const std::vector<std::uint32_t>& seededStates() {
  static const std::vector<std::uint32_t> states = [] {
    std::vector<bool> seen(std::size_t{1} << 24);
    std::vector<std::uint32_t> found;
    const std::uint32_t start = PickGenerator{}.seed;
    for (int total = 0; total != kHundredthsPerDay; ++total) {
      const TimeOfDay time{total / 360000, total / 6000 % 60, total / 100 % 60, total % 100};
      const std::uint32_t state = seededState(start, time);
      if (seen[state]) continue;
      seen[state] = true;
      found.push_back(state);
    }
    return found;
  }();
  return states;
}

}  // namespace

std::size_t PickRange::size() const {
  return static_cast<std::size_t>(std::count(reached.begin(), reached.end(), true));
}

std::string PickRange::text() const {
  if (lowest == highest) return std::to_string(lowest);
  std::string text = std::to_string(lowest) + " to " + std::to_string(highest);
  const std::size_t never = reached.size() - size();
  if (never == 1) text += ", but never 1 number between";
  if (never > 1) text += ", but never " + std::to_string(never) + " numbers between";
  return text;
}

PickRange pickRange(std::int16_t entryCount) {
  // A check asks for the same count more than once (the configuration's line 6, then the
  // entry file), and each answer takes a draw for every seeded state.
  static std::map<std::int16_t, PickRange> known;
  if (const auto found = known.find(entryCount); found != known.end()) return found->second;
  std::vector<int> numbers;
  numbers.reserve(seededStates().size());
  for (const std::uint32_t state : seededStates()) {
    PickGenerator generator{state};
    numbers.push_back(static_cast<int>(pickNumber(draw(generator), entryCount)));
  }
  const auto [lowest, highest] = std::minmax_element(numbers.begin(), numbers.end());
  PickRange range{*lowest, *highest, {}};
  range.reached.assign(static_cast<std::size_t>(*highest - *lowest + 1), false);
  for (const int number : numbers) range.reached[static_cast<std::size_t>(number - *lowest)] = true;
  known.emplace(entryCount, range);
  return range;
}

}  // namespace sagmax
