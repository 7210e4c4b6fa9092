#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sagmax {

// The quick scan of the entry file looks at its windows this many bytes at a time.
inline constexpr std::size_t kMarkBlockSize = 64;
// A run of this many blocks with neither CR nor LF may belong to a line too long for the
// reader. Any line of kMaxLineLength bytes or more covers at least twice as many blocks whole,
// so no such line gets past; lines of half that length already end the quick scan, which is far
// more than an entry file's lines ever hold.
inline constexpr std::size_t kQuietBlockLimit = 256;

// The ways of finding the marks, the fastest the processor has chosen at run time: AVX2
// compares where the processor has them, SSE2 on every x86-64 processor, and plain code
// elsewhere, which compilers turn into their own vector code where they can.
enum class MarkPath { kPlain, kSse2, kAvx2 };

// What one block holds, bit i standing for the block's byte i.
struct BlockMarks {
  // Where the key's last byte stands with the key's byte before it just before, block[-1]
  // included: the places where a line could end with the key.
  std::uint64_t keyEnds = 0;
  // Where a NUL or a Ctrl-Z stands: bytes the quick scan must look at before it goes on.
  std::uint64_t stops = 0;
};

// Finds, in one pass over a window, the places the quick scan must look at: the key's end,
// NUL and Ctrl-Z bytes, and long stretches without a line end.
class BlockMarker {
 public:
  // before and last are the key's last two bytes; neither may be NUL.
  BlockMarker(char before, char last, MarkPath path = bestMarkPath());

  // The first whole block from `from` on whose marks are not all clear, with its marks in
  // marks; or the first byte of [from, end) that no whole block covers, with clear marks.
  // quiet counts the blocks in a row without CR or LF, from one call to the next; the scan
  // also stops at the block that makes it reach kQuietBlockLimit. from[-1] must be readable.
  const char* find(const char* from, const char* end, BlockMarks& marks, std::size_t& quiet) const;

  // The marks of a block shorter than a whole one, at the end of a window.
  BlockMarks markPart(const char* block, std::size_t size) const;

  // The fastest path this processor has.
  static MarkPath bestMarkPath();
  // Every path this processor has, the plain one first.
  static std::vector<MarkPath> markPaths();

 private:
  char before_;
  char last_;
  MarkPath path_;
};

}  // namespace sagmax
