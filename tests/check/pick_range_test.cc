#include "check/pick_range.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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

}  // namespace
}  // namespace sagmax
