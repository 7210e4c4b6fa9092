#include "input/pick_range.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

#include "input/entry_picker.h"
#include "input/pick_generator.h"

namespace sagmax {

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
  // entry file).
  static std::map<std::int16_t, PickRange> known;
  if (const auto found = known.find(entryCount); found != known.end()) return found->second;
  // Some time of day makes each of the 65,536 clock seeds (the day holds 8,640,000 hundredths),
  // so the run's one draw starts from the state each of them seeds, and from no other.
  const std::uint32_t start = PickGenerator{}.seed;
  std::vector<int> numbers(kClockSeeds);
  for (std::uint32_t seed = 0; seed != kClockSeeds; ++seed) {
    PickGenerator generator{seededState(start, static_cast<std::uint16_t>(seed))};
    numbers[seed] = static_cast<int>(pickNumber(draw(generator), entryCount));
  }
  const auto [lowest, highest] = std::minmax_element(numbers.begin(), numbers.end());
  PickRange range{*lowest, *highest, {}};
  range.reached.assign(static_cast<std::size_t>(*highest - *lowest + 1), false);
  for (const int number : numbers) range.reached[static_cast<std::size_t>(number - *lowest)] = true;
  known.emplace(entryCount, range);
  return range;
}

}  // namespace sagmax
