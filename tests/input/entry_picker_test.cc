#include "input/entry_picker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "input/pick_generator.h"
#include "platform/clock.h"

namespace sagmax {
namespace {

constexpr std::uint32_t kStart = 327680;
constexpr float kScale = 16777216.0f;  // 2^24
// The largest draw the generator can give: (2^24 - 1) / 2^24.
constexpr float kTop = 16777215.0f / kScale;

// The expected values below were worked out apart from this program, with Python's struct
// module: t = struct.unpack('f', struct.pack('f', total / 100))[0] gives the single-precision
// seconds (checked against exact rational rounding for every hundredth of a day), then
// b = struct.unpack('>Q', struct.pack('>d', t))[0] and v = (b >> 48) ^ ((b >> 32) & 0xFFFF),
// state = (v << 8) | (seed & 0xFF). Draws: state = (state * 16598013 + 12820163) % 2**24.

TEST(PickGeneratorTest, FirstDrawFromTheStartState) {
  PickGenerator generator;
  EXPECT_EQ(generator.seed, kStart);
  const float r = draw(generator);
  EXPECT_EQ(generator.seed, 11837123u);
  EXPECT_EQ(static_cast<double>(r), 0.7055475115776062);
}

TEST(PickGeneratorTest, DrawsFollowTheCongruenceModulo2To24) {
  // 327680 -> 11837123 -> 8949370 -> 9722709 -> 4858052.
  const std::uint32_t want[] = {11837123, 8949370, 9722709, 4858052};
  PickGenerator generator;
  for (const std::uint32_t state : want) {
    const float r = draw(generator);
    EXPECT_EQ(generator.seed, state);
    EXPECT_EQ(r, static_cast<float>(state) / kScale);
  }
  // From the largest state the product passes 2^32; taken modulo 2^24 it gives
  // (16777215 * 16598013 + 12820163) % 2**24 = 12820163 - 16598013 + 2**24 = 12999366.
  generator.seed = 0xFFFFFF;
  draw(generator);
  EXPECT_EQ(generator.seed, 12999366u);
}

struct SeedCase {
  TimeOfDay time;
  std::uint32_t seedBefore;
  std::uint32_t want;
  const char* derivation;
};

TEST(PickGeneratorTest, SeedingFromTheTimeOfDay) {
  const SeedCase cases[] = {
      {{0, 0, 0, 0}, kStart, 0, "t = 0.0, all bits 0, low byte of the start state is 0"},
      {{0, 0, 0, 1}, kStart, 4547840, "t = 0.01f, b = 3F847AE140000000, v = 3F84 ^ 7AE1 = 4565"},
      {{0, 0, 1, 0}, kStart, 4190208, "t = 1.0, b = 3FF0000000000000, v = 3FF0"},
      {{7, 5, 3, 50},
       kStart,
       10958848,
       "t = 25503.5, b = 40D8E7E000000000, v = 40D8 ^ E7E0 = A738"},
      // In double 45296.78 would give 40E61E18F5C28F5C and v = 5EFE: the float rounding matters.
      {{12, 34, 56, 78},
       kStart,
       6225664,
       "t = 45296.78125f, b = 40E61E1900000000, v = 40E6 ^ 1E19 = 5EFF"},
      {{23, 59, 59, 99},
       kStart,
       5704192,
       "t = 86399.9921875f, b = 40F517FFE0000000, v = 40F5 ^ 17FF = 570A"},
      {{12, 34, 56, 78}, 0x123456, 0x5EFF56, "bits 8-23 replaced by 5EFF, low byte 56 kept"},
  };
  for (const SeedCase& c : cases) {
    SCOPED_TRACE(c.derivation);
    EXPECT_EQ(seededState(c.seedBefore, clockSeed(c.time)), c.want);
  }
}

struct PickCase {
  float r;
  std::int16_t entryCount;
  float want;
};

TEST(PickNumberTest, ScalesTheDrawIntoTheEntryRange) {
  const PickCase cases[] = {
      {0.0f, 32767, 1},
      {kTop, 32767, 32767},
      {0.5f, 10, 6},
      {0.25f, 4, 2},  // exactly on a boundary: floor(1.0) + 1
      {0.75f, 4, 4},
      // The last entry begins at r = (k - 1) / k: 11184811 is ceil(2 / 3 * 2^24).
      {11184811.0f / kScale, 3, 3},
      {11184810.0f / kScale, 3, 2},
      {0.0f, 1, 1},
      {kTop, 1, 1},
      {0.0f, 0, 1},
      {kTop, 0, 1},
      {0.0f, -5, 1},
      {kTop, -5, -4},
      {0.1f, -5, 0},   // -0.5 floors down to -1, not toward 0
      {0.3f, -5, -1},  // -1.5 floors down to -2
      {kTop, -32768, -32767},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "r = " << c.r << ", count " << c.entryCount);
    EXPECT_EQ(pickNumber(c.r, c.entryCount), c.want);
  }
}

TEST(PickNumberTest, EveryCountStaysInRangeAtBothEndsAndTheLastBoundary) {
  for (int k = 1; k <= 32767; ++k) {
    const auto count = static_cast<std::int16_t>(k);
    ASSERT_EQ(pickNumber(0.0f, count), 1.0f) << "count " << k;
    ASSERT_EQ(pickNumber(kTop, count), static_cast<float>(k)) << "count " << k;
    if (k < 2) continue;
    // The smallest draw at or above (k - 1) / k, in whole 2^-24 steps, must reach entry k and
    // the step below it must not.
    const std::uint64_t step = ((k - 1) * (std::uint64_t{1} << 24) + k - 1) / k;
    ASSERT_EQ(pickNumber(static_cast<float>(step) / kScale, count), static_cast<float>(k))
        << "count " << k;
    ASSERT_EQ(pickNumber(static_cast<float>(step - 1) / kScale, count), static_cast<float>(k - 1))
        << "count " << k;
  }
  for (int k = -1; k >= -32768; --k) {
    const auto count = static_cast<std::int16_t>(k);
    ASSERT_EQ(pickNumber(0.0f, count), 1.0f) << "count " << k;
    ASSERT_EQ(pickNumber(kTop, count), static_cast<float>(k + 1)) << "count " << k;
  }
}

TEST(EntryKeyTest, DecimalDigitsThenAColon) {
  const struct {
    float number;
    const char* want;
  } cases[] = {
      {17, "17:"}, {1, "1:"}, {0, "0:"}, {-3, "-3:"}, {32767, "32767:"}, {-32767, "-32767:"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(entryKey(c.number), c.want);
  }
}

struct PickerCase {
  const char* name;
  bool seeded;
  TimeOfDay time;
  std::int16_t entryCount;
  std::string wantKey;
  std::uint32_t wantState;
};

TEST(EntryPickerTest, SeedsOnceAndDrawsOnce) {
  const PickerCase cases[] = {
      // floor(0.7055475 * 100) + 1 = 71.
      {"unseeded", false, {}, 100, "71:", 11837123},
      // 6225664 -> 6463939, r = 0.38528..., floor(38.53) + 1 = 39.
      {"seeded at 12:34:56.78", true, {12, 34, 56, 78}, 100, "39:", 6463939},
      // 5704192 -> 6717635, r = 0.40040..., floor(13119.9) + 1 = 13120.
      {"seeded at 23:59:59.99", true, {23, 59, 59, 99}, 32767, "13120:", 6717635},
      // 0 -> 12820163, r = 0.76414..., floor(-3.82) + 1 = -3.
      {"midnight, negative count", true, {0, 0, 0, 0}, -5, "-3:", 12820163},
  };
  for (const PickerCase& c : cases) {
    SCOPED_TRACE(c.name);
    EntryPicker picker;
    if (c.seeded) picker.seedFromClock(c.time);
    EXPECT_EQ(picker.pick(c.entryCount), c.wantKey);
    EXPECT_EQ(picker.generator().seed, c.wantState);
  }
}

TEST(EntryPickerTest, CountsZeroAndOneAlwaysPickOne) {
  for (const std::uint32_t state : {0u, kStart, 0x7FFFFFu, 0xFFFFFFu}) {
    for (const std::int16_t count : {std::int16_t{0}, std::int16_t{1}}) {
      EntryPicker picker;
      picker.generator().seed = state;
      EXPECT_EQ(picker.pick(count), "1:") << "state " << state << ", count " << count;
    }
  }
}

}  // namespace
}  // namespace sagmax
