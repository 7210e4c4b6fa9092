#include "input/block_marks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "input/mark_path_name.h"

namespace sagmax {
namespace {

// The marks of bytes [at, at + size) for key as their meaning states them, byte by byte;
// at[-2] and at[-1] are read.
BlockMarks marksOf(const char* at, std::size_t size, std::string_view key) {
  BlockMarks marks;
  for (std::size_t i = 0; i != size; ++i) {
    const char* byte = at + i;
    const char head = *(byte - 2);
    const bool headFits =
        key.size() == 2 ? head == ' ' || head == '\r' || head == '\n' : head == key[key.size() - 3];
    if (*byte == key.back() && *(byte - 1) == key[key.size() - 2] && headFits) {
      marks.keyEnds |= std::uint64_t{1} << i;
    }
    if (*byte == '\0' || *byte == '\x1A') marks.stops |= std::uint64_t{1} << i;
  }
  return marks;
}

// Random windows drawn from the bytes that matter: the key's two bytes, the stop bytes, line
// ends, and bytes that share a stop byte's low four bits (0A, 2A, 8A, 9A, 10, 80) or have their
// high bit set, which a table lookup by the low bits could take for a stop.
TEST(BlockMarkerTest, EveryPathFindsTheMarksOfEveryBlock) {
  constexpr char kAlphabet[] = "17:1:1:  ab\r\n\0\x1A\x0A\x2A\x8A\x9A\x10\x80\xFF\x3A";
  const std::string alphabet(kAlphabet, sizeof kAlphabet - 1);
  std::mt19937 random(15);
  for (const MarkPath path : BlockMarker::markPaths()) {
    for (const std::string_view key : {"1:", "17:"}) {
      SCOPED_TRACE(std::string(markPathName(path)) + ", key " + std::string(key));
      const BlockMarker marker(key, path);
      for (int round = 0; round != 300; ++round) {
        // Sparse marks in some windows, dense in others, so both the quick skip over unmarked
        // blocks and the marks themselves are tried.
        const int markEvery = round % 3 == 0 ? 2 : 400;
        std::string bytes(2 + random() % 1200, 'x');
        for (char& c : bytes) {
          if (random() % markEvery == 0) c = alphabet[random() % alphabet.size()];
        }
        // The first two bytes stand before the window and may hold the key's bytes.
        const char* const begin = bytes.data() + 2;
        const char* const end = bytes.data() + bytes.size();
        const char* expected = begin;
        BlockMarks want;
        for (const char* from = begin;;) {
          // The first whole block with marks, as the marks' meaning finds it.
          for (expected = from; end - expected >= std::ptrdiff_t{kMarkBlockSize};
               expected += kMarkBlockSize) {
            want = marksOf(expected, kMarkBlockSize, key);
            if ((want.keyEnds | want.stops) != 0) break;
          }
          if (end - expected < std::ptrdiff_t{kMarkBlockSize}) want = {};
          BlockMarks got{~std::uint64_t{0}, ~std::uint64_t{0}};
          const char* block = marker.find(from, end, got);
          ASSERT_EQ(block - begin, expected - begin) << "round " << round;
          EXPECT_EQ(got.keyEnds, want.keyEnds) << "block at " << block - begin;
          EXPECT_EQ(got.stops, want.stops) << "block at " << block - begin;
          if (end - block < std::ptrdiff_t{kMarkBlockSize}) {
            const auto rest = static_cast<std::size_t>(end - block);
            const BlockMarks part = marker.markPart(block, rest);
            const BlockMarks wantPart = marksOf(block, rest, key);
            EXPECT_EQ(part.keyEnds, wantPart.keyEnds);
            EXPECT_EQ(part.stops, wantPart.stops);
            break;
          }
          from = block + kMarkBlockSize;
        }
      }
    }
  }
}

// A scan that starts again after a taken entry starts in the middle of the data, where the two
// bytes before its first block belong to the data and may hold the key's first bytes.
TEST(BlockMarkerTest, KeyEndFirstInABlockLooksTwoBytesBack) {
  for (const MarkPath path : BlockMarker::markPaths()) {
    for (const std::string_view key : {"7:", "17:"}) {
      SCOPED_TRACE(std::string(markPathName(path)) + ", key " + std::string(key));
      const BlockMarker marker(key, path);
      for (const std::size_t start : {std::size_t{2}, std::size_t{64}, std::size_t{129}}) {
        std::string bytes(start + 256, '.');
        bytes[start - 2] = key.size() == 2 ? '\n' : key[0];
        bytes[start - 1] = key[key.size() - 2];
        bytes[start] = ':';
        BlockMarks marks;
        const char* block = marker.find(bytes.data() + start, bytes.data() + bytes.size(), marks);
        EXPECT_EQ(block, bytes.data() + start);
        EXPECT_EQ(marks.keyEnds, std::uint64_t{1});
        EXPECT_EQ(marks.stops, std::uint64_t{0});
      }
    }
  }
}

}  // namespace
}  // namespace sagmax
