#include "input/pick_range.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "input/entry_picker.h"
#include "input/pick_generator.h"

namespace sagmax {
namespace {

TEST(PickRangeTest, IsWhatThePickerDrawsForTheCount) {
  const struct {
    std::int16_t entryCount;
    int lowest;
    int highest;
    const char* text;
  } cases[] = {
      // No time of day seeds the generator so that it draws 0, so a negative count never
      // reaches 1, and -1 picks 0 alone.
      {81, 1, 81, "1 to 81"},          {1, 1, 1, "1"},  {0, 1, 1, "1"},
      {-5, -4, 0, "-4 to 0"},          {-1, 0, 0, "0"}, {-32768, -32767, 0, "-32767 to 0"},
      {32767, 1, 32767, "1 to 32767"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("count " + std::to_string(c.entryCount));
    const PickRange range = pickRange(c.entryCount);
    EXPECT_EQ(range.lowest, c.lowest);
    EXPECT_EQ(range.highest, c.highest);
    EXPECT_EQ(range.text(), c.text);
    EXPECT_TRUE(range.holds(c.lowest));
    EXPECT_FALSE(range.holds(c.highest + 1));
    EXPECT_FALSE(range.holds(c.lowest - 1));
  }
}

// The range is drawn from the 65,536 clock seeds alone. That holds only because the day makes
// every one of them, and the numbers it holds are then those a run started at some hundredth
// of the day picks: walk every one, seeded and drawn from as a run does.
TEST(PickRangeTest, HoldsWhatRunsThroughTheDayPick) {
  const std::int16_t counts[] = {81, 7, -5, 32767};
  std::vector<bool> seedMade(kClockSeeds);
  std::vector<std::vector<bool>> picked(std::size(counts), std::vector<bool>(65536));
  for (int total = 0; total != 24 * 60 * 60 * 100; ++total) {
    const TimeOfDay time{total / 360000, total / 6000 % 60, total / 100 % 60, total % 100};
    seedMade[clockSeed(time)] = true;
    EntryPicker picker;
    picker.seedFromClock(time);
    const std::uint32_t seeded = picker.generator().seed;
    for (std::size_t c = 0; c != std::size(counts); ++c) {
      PickGenerator generator{seeded};
      const int number = static_cast<int>(pickNumber(draw(generator), counts[c]));
      picked[c][static_cast<std::size_t>(number + 32768)] = true;
    }
  }
  EXPECT_EQ(std::count(seedMade.begin(), seedMade.end(), true), kClockSeeds);
  for (std::size_t c = 0; c != std::size(counts); ++c) {
    SCOPED_TRACE("count " + std::to_string(counts[c]));
    const PickRange range = pickRange(counts[c]);
    for (int number = -32768; number <= 32767; ++number) {
      if (picked[c][static_cast<std::size_t>(number + 32768)] != range.holds(number)) {
        ADD_FAILURE() << "entry " << number << " is picked by a run: "
                      << picked[c][static_cast<std::size_t>(number + 32768)];
        break;
      }
    }
  }
}

}  // namespace
}  // namespace sagmax
