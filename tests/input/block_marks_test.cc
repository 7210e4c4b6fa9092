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
// ends, bytes that share a stop byte's low four bits (0A, 2A, 8A, 9A, 10, 80) or have their high
// bit set, and bytes that a quick test of a whole stretch lets through for a closer look: those
// from 10h to 1Fh (ESC among them), which it may take for a stop, and the tab, which it may take
// for the break before a key of two bytes. A block found may start anywhere from where the
// search starts, but no mark may be passed over.
TEST(BlockMarkerTest, EveryPathFindsTheMarksOfEveryBlock) {
  constexpr char kAlphabet[] = "17:1:1:  ab\r\n\0\x1A\x0A\x2A\x8A\x9A\x10\x80\xFF\x3A\t\x1B\x1F";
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
        // Up to a few thousand bytes, so that a search may pass whole spans of its quick test.
        std::string bytes(2 + random() % 3000, 'x');
        for (char& c : bytes) {
          if (random() % markEvery == 0) c = alphabet[random() % alphabet.size()];
        }
        // The first two bytes stand before the window and may hold the key's bytes.
        const char* const begin = bytes.data() + 2;
        const char* const end = bytes.data() + bytes.size();
        for (const char* from = begin;;) {
          BlockMarks got{~std::uint64_t{0}, ~std::uint64_t{0}};
          const char* block = marker.find(from, end, got);
          ASSERT_GE(block, from) << "round " << round;
          ASSERT_LE(block, end) << "round " << round;
          // Nothing the scan must look at is passed over.
          const auto skippedMarks = [&] {
            // marksOf fills 64 bits at most, so longer stretches are tested a block at a time.
            for (const char* at = from; at < block; at += kMarkBlockSize) {
              const auto size = std::min<std::size_t>(kMarkBlockSize, block - at);
              const BlockMarks part = marksOf(at, size, key);
              if ((part.keyEnds | part.stops) != 0) return at - begin;
            }
            return std::ptrdiff_t{-1};
          };
          ASSERT_EQ(skippedMarks(), -1) << "round " << round << ", block at " << block - begin;
          if (end - block < std::ptrdiff_t{kMarkBlockSize}) {
            EXPECT_EQ(got.keyEnds, 0u);
            EXPECT_EQ(got.stops, 0u);
            const auto rest = static_cast<std::size_t>(end - block);
            const BlockMarks part = marker.markPart(block, rest);
            const BlockMarks wantPart = marksOf(block, rest, key);
            EXPECT_EQ(part.keyEnds, wantPart.keyEnds);
            EXPECT_EQ(part.stops, wantPart.stops);
            break;
          }
          // The block found holds a mark, and its marks are exactly the block's.
          const BlockMarks want = marksOf(block, kMarkBlockSize, key);
          EXPECT_NE(want.keyEnds | want.stops, 0u) << "block at " << block - begin;
          EXPECT_EQ(got.keyEnds, want.keyEnds) << "block at " << block - begin;
          EXPECT_EQ(got.stops, want.stops) << "block at " << block - begin;
          from = block + kMarkBlockSize;
        }
      }
    }
  }
}

// One mark alone in plain text, at every place in a window of several stretches and at every
// place the search may start from, so that whatever quick test passes over unmarked bytes must
// let each kind of mark through: the key after each byte it may follow, a NUL and a Ctrl-Z.
TEST(BlockMarkerTest, FindsALoneMarkWhereverItStands) {
  struct Mark {
    std::string_view key;
    std::string bytes;  // the mark's last byte is the one marked
    bool isStop;
  };
  const Mark marks[] = {
      {"1:", "\n1:", false},  {"1:", "\r1:", false}, {"1:", " 1:", false},
      {"17:", "17:", false},  {"1:", std::string(1, '\0'), true},
      {"17:", "\x1A", true},
  };
  for (const MarkPath path : BlockMarker::markPaths()) {
    for (const Mark& mark : marks) {
      SCOPED_TRACE(std::string(markPathName(path)) + ", key " + std::string(mark.key));
      const BlockMarker marker(mark.key, path);
      for (std::size_t start = 2; start != 2 + 40; ++start) {
        for (std::size_t at = start + 2; at < 2500; ++at) {
          std::string bytes(2600, 'x');
          bytes.replace(at - (mark.bytes.size() - 1), mark.bytes.size(), mark.bytes);
          BlockMarks got;
          const char* block = marker.find(bytes.data() + start, bytes.data() + bytes.size(), got);
          const std::ptrdiff_t bit = bytes.data() + at - block;
          ASSERT_TRUE(bit >= 0 && bit < std::ptrdiff_t{kMarkBlockSize})
              << "mark at " << at << ", search from " << start << ", block at "
              << block - bytes.data();
          const std::uint64_t want = std::uint64_t{1} << bit;
          EXPECT_EQ(mark.isStop ? got.stops : got.keyEnds, want);
          EXPECT_EQ(mark.isStop ? got.keyEnds : got.stops, 0u);
        }
      }
    }
  }
}

// Eight bytes are tested at a time and the rest one by one, so every length and every place of
// the line end are tried, beside bytes that differ from a CR or an LF in one bit only.
TEST(HoldsLineEndTest, FindsACrOrAnLfAnywhereAndNothingElse) {
  const std::string nearMisses = "\x0B\x0C\x0E\x08\x09\x1A\x8A\x8D\x2A\x4A\x2D";
  for (std::size_t size = 0; size != 25; ++size) {
    std::string bytes(size, 'x');
    for (std::size_t i = 0; i != size; ++i) bytes[i] = nearMisses[i % nearMisses.size()];
    EXPECT_FALSE(holdsLineEnd(bytes.data(), bytes.data() + size)) << "size " << size;
    for (std::size_t at = 0; at != size; ++at) {
      for (const char lineEnd : {'\r', '\n'}) {
        std::string withEnd = bytes;
        withEnd[at] = lineEnd;
        EXPECT_TRUE(holdsLineEnd(withEnd.data(), withEnd.data() + size))
            << "size " << size << ", line end at " << at;
        // A line end just past the end does not count.
        EXPECT_FALSE(holdsLineEnd(withEnd.data(), withEnd.data() + at)) << "size " << at;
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
