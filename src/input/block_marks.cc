#include "input/block_marks.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "text/text_bytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// AVX2 code is compiled for its own functions only and chosen at run time, so the program
// still runs on any x86-64 processor.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)
#define SAGMAX_MARKS_AVX2 1
#include <immintrin.h>
#endif

namespace sagmax {
namespace {

bool headFits(char c, const KeyTail& key) {
  return key.headIsBreak ? c == ' ' || c == kCr || c == kLf : c == key.head;
}

// The marks of size bytes, at most a block, one byte at a time.
BlockMarks markBytes(const char* block, std::size_t size, const KeyTail& key) {
  BlockMarks marks;
  // The bytes before block[i] are read as (block - 1)[i]: block[i - 1] would wrap the unsigned
  // index at i = 0 and point past the end of memory rather than one byte back.
  for (std::size_t i = 0; i != size; ++i) {
    const char c = block[i];
    const std::uint64_t keyEnd = std::uint64_t{c == key.last} &
                                 std::uint64_t{(block - 1)[i] == key.before} &
                                 std::uint64_t{headFits((block - 2)[i], key)};
    const std::uint64_t stop = std::uint64_t{c == kNul} | std::uint64_t{c == kCtrlZ};
    marks.keyEnds |= keyEnd << i;
    marks.stops |= stop << i;
  }
  return marks;
}

// Eight bytes at a time in a plain word: a byte of x is zero exactly when its high bit is set
// here. No carry crosses from one byte into the next, so no byte is marked falsely.
std::uint64_t zeroBytes(std::uint64_t x) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// A word holding c in each of its eight bytes.
std::uint64_t everyByte(char c) { return 0x0101010101010101u * static_cast<unsigned char>(c); }

std::uint64_t wordAt(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Each block is first tested a word at a time for any mark; only a block with one is marked
// byte by byte.
const char* findPlain(const char* p, const char* end, const KeyTail& key, BlockMarks& marks) {
  const std::uint64_t lasts = everyByte(key.last);
  const std::uint64_t befores = everyByte(key.before);
  const std::uint64_t ctrlZs = everyByte(kCtrlZ);
  for (; static_cast<std::size_t>(end - p) >= kMarkBlockSize; p += kMarkBlockSize) {
    std::uint64_t any = 0;
    for (std::size_t i = 0; i != kMarkBlockSize; i += 8) {
      const std::uint64_t word = wordAt(p + i);
      const std::uint64_t wordBefore = wordAt(p + i - 1);
      any |= (zeroBytes(word ^ lasts) & zeroBytes(wordBefore ^ befores)) | zeroBytes(word) |
             zeroBytes(word ^ ctrlZs);
    }
    if (any == 0) continue;
    marks = markBytes(p, kMarkBlockSize, key);
    if ((marks.keyEnds | marks.stops) != 0) return p;
  }
  marks = {};
  return p;
}

#if defined(__SSE2__)
// The key ends of a block whose byte two places back fits the key too. A block seldom holds
// more than one key end, so they are tested one by one.
std::uint64_t keptKeyEnds(const char* block, std::uint64_t keyEnds, const KeyTail& key) {
  std::uint64_t kept = 0;
  for (; keyEnds != 0; keyEnds &= keyEnds - 1) {
    const int i = std::countr_zero(keyEnds);
    if (headFits((block - 2)[i], key)) kept |= std::uint64_t{1} << i;
  }
  return kept;
}

// The exact marks of the block at p, in four 16-byte compares each.
BlockMarks blockMarksSse2(const char* p, const KeyTail& key) {
  const __m128i lastBytes = _mm_set1_epi8(key.last);
  const __m128i beforeBytes = _mm_set1_epi8(key.before);
  const __m128i ctrlZs = _mm_set1_epi8(kCtrlZ);
  const __m128i zeros = _mm_setzero_si128();
  BlockMarks marks;
  for (std::size_t i = 0; i != kMarkBlockSize / 16; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const __m128i bytesBefore = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i - 1));
    const __m128i keyEnds =
        _mm_and_si128(_mm_cmpeq_epi8(bytes, lastBytes), _mm_cmpeq_epi8(bytesBefore, beforeBytes));
    const __m128i stops = _mm_or_si128(_mm_cmpeq_epi8(bytes, zeros), _mm_cmpeq_epi8(bytes, ctrlZs));
    marks.keyEnds |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(keyEnds))} << (16 * i);
    marks.stops |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(stops))} << (16 * i);
  }
  marks.keyEnds = keptKeyEnds(p, marks.keyEnds, key);
  return marks;
}

// Most stretches of a window hold no mark at all, so the SSE2 and AVX2 searches first test a
// span of several blocks as a whole, with as few instructions per vector as will do. A byte of
//   (byte ^ last) | (byte before ^ before) | head test of the byte two back
// is 0 only where the key's last three bytes may end, and byte ^ 10h is 10h or less only for a NUL
// or a byte from 10h to 1Fh, among them the Ctrl-Z. Both are kept as byte minimums across the
// span. The head test flips the head byte away for a key of three bytes or more; for a key of
// two it is 0 for every byte up to the space, which takes in the CR and the LF. Only a span
// that passes is marked exactly, block by block. The first block is marked exactly too, so that
// the spans after it start on a whole vector and their loads split no more cache lines than
// they must.
constexpr std::size_t kSse2Span = 4 * kMarkBlockSize;

template <bool kBreakHead>
const char* findSse2(const char* p, const char* end, const KeyTail& key, BlockMarks& marks) {
  if (static_cast<std::size_t>(end - p) >= kMarkBlockSize &&
      reinterpret_cast<std::uintptr_t>(p) % 16 != 0) {
    marks = blockMarksSse2(p, key);
    if ((marks.keyEnds | marks.stops) != 0) return p;
    p = reinterpret_cast<const char*>(
        (reinterpret_cast<std::uintptr_t>(p) + kMarkBlockSize) & ~std::uintptr_t{15});
  }
  const __m128i lastBytes = _mm_set1_epi8(key.last);
  const __m128i beforeBytes = _mm_set1_epi8(key.before);
  const __m128i headBytes = _mm_set1_epi8(kBreakHead ? ' ' : key.head);
  const __m128i stopFlip = _mm_set1_epi8(static_cast<char>(key.last ^ 0x10));
  const __m128i stopLimit = _mm_set1_epi8(0x10);
  const __m128i zeros = _mm_setzero_si128();
  for (; static_cast<std::size_t>(end - p) >= kSse2Span; p += kSse2Span) {
    __m128i keyLeast = _mm_set1_epi8(-1);
    __m128i stopLeast = keyLeast;
#pragma GCC unroll 16
    for (std::size_t i = 0; i != kSse2Span / 16; ++i) {
      const char* at = p + 16 * i;
      const __m128i flipped =
          _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), lastBytes);
      const __m128i before =
          _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 1)), beforeBytes);
      const __m128i headBytesHere = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 2));
      const __m128i head = kBreakHead ? _mm_subs_epu8(headBytesHere, headBytes)
                                      : _mm_xor_si128(headBytesHere, headBytes);
      keyLeast = _mm_min_epu8(keyLeast, _mm_or_si128(_mm_or_si128(flipped, before), head));
      // Flipped by last and then by last ^ 10h is the byte ^ 10h, from the one load.
      stopLeast = _mm_min_epu8(stopLeast, _mm_xor_si128(flipped, stopFlip));
    }
    const __m128i found = _mm_or_si128(
        _mm_cmpeq_epi8(keyLeast, zeros), _mm_cmpeq_epi8(_mm_min_epu8(stopLeast, stopLimit), stopLeast));
    if (_mm_movemask_epi8(found) == 0) continue;
    for (std::size_t i = 0; i != kSse2Span; i += kMarkBlockSize) {
      marks = blockMarksSse2(p + i, key);
      if ((marks.keyEnds | marks.stops) != 0) return p + i;
    }
  }
  for (; static_cast<std::size_t>(end - p) >= kMarkBlockSize; p += kMarkBlockSize) {
    marks = blockMarksSse2(p, key);
    if ((marks.keyEnds | marks.stops) != 0) return p;
  }
  marks = {};
  return p;
}
#endif

#if defined(SAGMAX_MARKS_AVX2)
// One bit for each byte of a block's two compares, bit i set where byte i compared equal.
__attribute__((target("avx2"))) std::uint64_t bitsOf(__m256i low, __m256i high) {
  return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(low))} |
         std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
}

// The exact marks of the block at p, in two 32-byte compares each. A byte is a NUL or a Ctrl-Z
// when it is the smaller of itself and itself with the Ctrl-Z's bits flipped, and that is 0.
__attribute__((target("avx2"))) BlockMarks blockMarksAvx2(const char* p, const KeyTail& key) {
  const __m256i lastBytes = _mm256_set1_epi8(key.last);
  const __m256i beforeBytes = _mm256_set1_epi8(key.before);
  const __m256i ctrlZs = _mm256_set1_epi8(kCtrlZ);
  const __m256i zeros = _mm256_setzero_si256();
  __m256i keyEnds[2];
  __m256i stops[2];
  for (int i = 0; i != 2; ++i) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
    const __m256i bytesBefore =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i - 1));
    keyEnds[i] = _mm256_and_si256(_mm256_cmpeq_epi8(bytes, lastBytes),
                                  _mm256_cmpeq_epi8(bytesBefore, beforeBytes));
    stops[i] = _mm256_cmpeq_epi8(
        _mm256_min_epu8(bytes, _mm256_xor_si256(bytes, ctrlZs)), zeros);
  }
  BlockMarks marks;
  marks.keyEnds = keptKeyEnds(p, bitsOf(keyEnds[0], keyEnds[1]), key);
  marks.stops = bitsOf(stops[0], stops[1]);
  return marks;
}

// The same search as findSse2, 32 bytes a vector, over spans four times as long.
constexpr std::size_t kAvx2Span = 16 * kMarkBlockSize;

template <bool kBreakHead>
__attribute__((target("avx2"))) const char* findAvx2(const char* p, const char* end,
                                                     const KeyTail& key, BlockMarks& marks) {
  if (static_cast<std::size_t>(end - p) >= kMarkBlockSize &&
      reinterpret_cast<std::uintptr_t>(p) % 32 != 0) {
    marks = blockMarksAvx2(p, key);
    if ((marks.keyEnds | marks.stops) != 0) return p;
    p = reinterpret_cast<const char*>(
        (reinterpret_cast<std::uintptr_t>(p) + kMarkBlockSize) & ~std::uintptr_t{31});
  }
  const __m256i lastBytes = _mm256_set1_epi8(key.last);
  const __m256i beforeBytes = _mm256_set1_epi8(key.before);
  const __m256i headBytes = _mm256_set1_epi8(kBreakHead ? ' ' : key.head);
  const __m256i stopFlip = _mm256_set1_epi8(static_cast<char>(key.last ^ 0x10));
  const __m256i stopLimit = _mm256_set1_epi8(0x10);
  const __m256i zeros = _mm256_setzero_si256();
  for (; static_cast<std::size_t>(end - p) >= kAvx2Span; p += kAvx2Span) {
    __m256i keyLeast = _mm256_set1_epi8(-1);
    __m256i stopLeast = keyLeast;
#pragma GCC unroll 16
    for (std::size_t i = 0; i != kAvx2Span / 32; ++i) {
      const char* at = p + 32 * i;
      const __m256i flipped =
          _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), lastBytes);
      const __m256i before = _mm256_xor_si256(
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1)), beforeBytes);
      const __m256i headBytesHere = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 2));
      const __m256i head = kBreakHead ? _mm256_subs_epu8(headBytesHere, headBytes)
                                      : _mm256_xor_si256(headBytesHere, headBytes);
      keyLeast = _mm256_min_epu8(keyLeast, _mm256_or_si256(_mm256_or_si256(flipped, before), head));
      stopLeast = _mm256_min_epu8(stopLeast, _mm256_xor_si256(flipped, stopFlip));
    }
    const __m256i found =
        _mm256_or_si256(_mm256_cmpeq_epi8(keyLeast, zeros),
                        _mm256_cmpeq_epi8(_mm256_min_epu8(stopLeast, stopLimit), stopLeast));
    if (_mm256_testz_si256(found, found)) continue;
    for (std::size_t i = 0; i != kAvx2Span; i += kMarkBlockSize) {
      marks = blockMarksAvx2(p + i, key);
      if ((marks.keyEnds | marks.stops) != 0) return p + i;
    }
  }
  for (; static_cast<std::size_t>(end - p) >= kMarkBlockSize; p += kMarkBlockSize) {
    marks = blockMarksAvx2(p, key);
    if ((marks.keyEnds | marks.stops) != 0) return p;
  }
  marks = {};
  return p;
}
#endif

}  // namespace

bool holdsLineEnd(const char* from, const char* to) {
  for (; to - from >= 8; from += 8) {
    const std::uint64_t word = wordAt(from);
    if ((zeroBytes(word ^ everyByte(kCr)) | zeroBytes(word ^ everyByte(kLf))) != 0) return true;
  }
  for (; from != to; ++from) {
    if (*from == kCr || *from == kLf) return true;
  }
  return false;
}

BlockMarker::BlockMarker(std::string_view key, MarkPath path)
    : key_{key.size() > 2 ? key[key.size() - 3] : '\0', key.size() == 2, key[key.size() - 2],
           key.back()},
      path_(path) {}

const char* BlockMarker::find(const char* from, const char* end, BlockMarks& marks) const {
  switch (path_) {
#if defined(SAGMAX_MARKS_AVX2)
    case MarkPath::kAvx2:
      return key_.headIsBreak ? findAvx2<true>(from, end, key_, marks)
                              : findAvx2<false>(from, end, key_, marks);
#endif
#if defined(__SSE2__)
    case MarkPath::kSse2:
      return key_.headIsBreak ? findSse2<true>(from, end, key_, marks)
                              : findSse2<false>(from, end, key_, marks);
#endif
    default:
      return findPlain(from, end, key_, marks);
  }
}

BlockMarks BlockMarker::markPart(const char* block, std::size_t size) const {
  return markBytes(block, size, key_);
}

MarkPath BlockMarker::bestMarkPath() {
  static const MarkPath best = [] {
#if defined(SAGMAX_MARKS_AVX2)
    if (__builtin_cpu_supports("avx2")) return MarkPath::kAvx2;
#endif
#if defined(__SSE2__)
    return MarkPath::kSse2;
#else
    return MarkPath::kPlain;
#endif
  }();
  return best;
}

std::vector<MarkPath> BlockMarker::markPaths() {
  std::vector<MarkPath> paths{MarkPath::kPlain};
#if defined(__SSE2__)
  paths.push_back(MarkPath::kSse2);
#endif
#if defined(SAGMAX_MARKS_AVX2)
  if (__builtin_cpu_supports("avx2")) paths.push_back(MarkPath::kAvx2);
#endif
  return paths;
}

}  // namespace sagmax
