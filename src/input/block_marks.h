#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sagmax {

// The quick scan of the entry file looks at its windows this many bytes at a time.
inline constexpr std::size_t kMarkBlockSize = 64;

// The ways of finding the marks, the fastest the processor has chosen at run time: AVX2
// compares where the processor has them, SSE2 on every x86-64 processor, and plain 64-bit words
// elsewhere.
enum class MarkPath { kPlain, kSse2, kAvx2 };

// What one block holds, bit i standing for the block's byte i.
struct BlockMarks {
  // Where a line may end with the key: the key's last byte, just before it the key's byte before
  // that, and two places back the key's third byte from the end, or for a key of two bytes a
  // space, CR or LF. The bytes before the block, block[-2] and block[-1], count.
  std::uint64_t keyEnds = 0;
  // Where a NUL or a Ctrl-Z stands: bytes the quick scan must look at before it goes on.
  std::uint64_t stops = 0;
};

// True when [from, to) holds a CR or an LF. Quick when one stands near from, as in any
// stretch of a text file with lines of ordinary length.
bool holdsLineEnd(const char* from, const char* to);

// The key's last three bytes as the marks look for them.
struct KeyTail {
  // The key's third byte from the end, unless headIsBreak: for a key of two bytes, any space,
  // CR or LF may stand before it.
  char head;
  bool headIsBreak;
  char before;
  char last;
};

// Finds, in one pass over a window, the places the quick scan must look at: the key's end and
// the NUL and Ctrl-Z bytes.
class BlockMarker {
 public:
  // The marks for key, of two bytes or more, none of them NUL.
  explicit BlockMarker(std::string_view key, MarkPath path = bestMarkPath());

  // A whole block at or after from whose marks are not all clear, with its marks in marks, such
  // that no byte from `from` up to it holds a mark; or, when no such block is left, a place
  // less than a block before end, with clear marks, such that no byte from `from` up to it holds
  // a mark. Blocks may start anywhere: a search may step ahead to a place that suits its loads.
  // from[-2] and from[-1] must be readable.
  const char* find(const char* from, const char* end, BlockMarks& marks) const;

  // The marks of a block shorter than a whole one, at the end of a window.
  BlockMarks markPart(const char* block, std::size_t size) const;

  // The fastest path this processor has.
  static MarkPath bestMarkPath();
  // Every path this processor has, the plain one first.
  static std::vector<MarkPath> markPaths();

 private:
  KeyTail key_;
  MarkPath path_;
};

}  // namespace sagmax
