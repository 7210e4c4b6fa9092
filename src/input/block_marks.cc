#include "input/block_marks.h"

#include <cstdint>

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

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kNul = '\0';
constexpr char kCtrlZ = '\x1A';

// The marks of size bytes at most a block long, one byte at a time; true in lineEnd when the
// bytes hold a CR or an LF.
BlockMarks markBytes(const char* block, std::size_t size, char before, char last, bool& lineEnd) {
  BlockMarks marks;
  std::uint64_t ends = 0;
  // The byte before block[i] is read as (block - 1)[i]: block[i - 1] would wrap the unsigned
  // index at i = 0 and point past the end of memory rather than one byte back.
  for (std::size_t i = 0; i != size; ++i) {
    const char c = block[i];
    const std::uint64_t keyEnd = std::uint64_t{c == last} & std::uint64_t{(block - 1)[i] == before};
    const std::uint64_t stop = std::uint64_t{c == kNul} | std::uint64_t{c == kCtrlZ};
    marks.keyEnds |= keyEnd << i;
    marks.stops |= stop << i;
    ends |= std::uint64_t{c == kCr} | std::uint64_t{c == kLf};
  }
  lineEnd = ends != 0;
  return marks;
}

const char* findPlain(const char* p, const char* end, char before, char last, BlockMarks& marks,
                      std::size_t& quiet) {
  for (; static_cast<std::size_t>(end - p) >= kMarkBlockSize; p += kMarkBlockSize) {
    bool lineEnd;
    marks = markBytes(p, kMarkBlockSize, before, last, lineEnd);
    quiet = lineEnd ? 0 : quiet + 1;
    if ((marks.keyEnds | marks.stops) != 0 || quiet == kQuietBlockLimit) return p;
  }
  marks = {};
  return p;
}

#if defined(__SSE2__)
// Four 16-byte compares a block. Each block is tested with one branch, which almost always
// finds nothing; only a block with marks has them gathered into bit masks.
const char* findSse2(const char* p, const char* end, char before, char last, BlockMarks& marks,
                     std::size_t& quiet) {
  constexpr std::size_t kLanes = kMarkBlockSize / 16;
  const __m128i lastBytes = _mm_set1_epi8(last);
  const __m128i beforeBytes = _mm_set1_epi8(before);
  const __m128i crs = _mm_set1_epi8(kCr);
  const __m128i lfs = _mm_set1_epi8(kLf);
  const __m128i nuls = _mm_setzero_si128();
  const __m128i ctrlZs = _mm_set1_epi8(kCtrlZ);
  for (; static_cast<std::size_t>(end - p) >= kMarkBlockSize; p += kMarkBlockSize) {
    __m128i keyEnds[kLanes];
    __m128i stops[kLanes];
    __m128i lineEnds = _mm_setzero_si128();
    __m128i any = _mm_setzero_si128();
    for (std::size_t i = 0; i != kLanes; ++i) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      const __m128i bytesBefore = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i - 1));
      keyEnds[i] =
          _mm_and_si128(_mm_cmpeq_epi8(bytes, lastBytes), _mm_cmpeq_epi8(bytesBefore, beforeBytes));
      stops[i] = _mm_or_si128(_mm_cmpeq_epi8(bytes, nuls), _mm_cmpeq_epi8(bytes, ctrlZs));
      lineEnds = _mm_or_si128(lineEnds,
                              _mm_or_si128(_mm_cmpeq_epi8(bytes, crs), _mm_cmpeq_epi8(bytes, lfs)));
      any = _mm_or_si128(any, _mm_or_si128(keyEnds[i], stops[i]));
    }
    quiet = _mm_movemask_epi8(lineEnds) != 0 ? 0 : quiet + 1;
    if (_mm_movemask_epi8(any) != 0 || quiet == kQuietBlockLimit) {
      marks = {};
      for (std::size_t i = 0; i != kLanes; ++i) {
        const auto keyMask = static_cast<std::uint16_t>(_mm_movemask_epi8(keyEnds[i]));
        const auto stopMask = static_cast<std::uint16_t>(_mm_movemask_epi8(stops[i]));
        marks.keyEnds |= std::uint64_t{keyMask} << (16 * i);
        marks.stops |= std::uint64_t{stopMask} << (16 * i);
      }
      return p;
    }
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

// The same with two 32-byte compares a block.
__attribute__((target("avx2"))) const char* findAvx2(const char* p, const char* end, char before,
                                                     char last, BlockMarks& marks,
                                                     std::size_t& quiet) {
  const __m256i lastBytes = _mm256_set1_epi8(last);
  const __m256i beforeBytes = _mm256_set1_epi8(before);
  const __m256i crs = _mm256_set1_epi8(kCr);
  const __m256i lfs = _mm256_set1_epi8(kLf);
  const __m256i nuls = _mm256_setzero_si256();
  const __m256i ctrlZs = _mm256_set1_epi8(kCtrlZ);
  for (; static_cast<std::size_t>(end - p) >= kMarkBlockSize; p += kMarkBlockSize) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const __m256i lowBefore = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 1));
    const __m256i highBefore = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 31));
    const __m256i lowKeyEnds = _mm256_and_si256(_mm256_cmpeq_epi8(low, lastBytes),
                                                _mm256_cmpeq_epi8(lowBefore, beforeBytes));
    const __m256i highKeyEnds = _mm256_and_si256(_mm256_cmpeq_epi8(high, lastBytes),
                                                 _mm256_cmpeq_epi8(highBefore, beforeBytes));
    const __m256i lowStops =
        _mm256_or_si256(_mm256_cmpeq_epi8(low, nuls), _mm256_cmpeq_epi8(low, ctrlZs));
    const __m256i highStops =
        _mm256_or_si256(_mm256_cmpeq_epi8(high, nuls), _mm256_cmpeq_epi8(high, ctrlZs));
    const __m256i lineEnds = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(low, crs), _mm256_cmpeq_epi8(low, lfs)),
        _mm256_or_si256(_mm256_cmpeq_epi8(high, crs), _mm256_cmpeq_epi8(high, lfs)));
    const __m256i any = _mm256_or_si256(_mm256_or_si256(lowKeyEnds, highKeyEnds),
                                        _mm256_or_si256(lowStops, highStops));
    quiet = _mm256_testz_si256(lineEnds, lineEnds) ? quiet + 1 : 0;
    if (!_mm256_testz_si256(any, any) || quiet == kQuietBlockLimit) {
      marks.keyEnds = bitsOf(lowKeyEnds, highKeyEnds);
      marks.stops = bitsOf(lowStops, highStops);
      return p;
    }
  }
  marks = {};
  return p;
}
#endif

}  // namespace

BlockMarker::BlockMarker(char before, char last, MarkPath path)
    : before_(before), last_(last), path_(path) {}

const char* BlockMarker::find(const char* from, const char* end, BlockMarks& marks,
                              std::size_t& quiet) const {
  switch (path_) {
#if defined(SAGMAX_MARKS_AVX2)
    case MarkPath::kAvx2:
      return findAvx2(from, end, before_, last_, marks, quiet);
#endif
#if defined(__SSE2__)
    case MarkPath::kSse2:
      return findSse2(from, end, before_, last_, marks, quiet);
#endif
    default:
      return findPlain(from, end, before_, last_, marks, quiet);
  }
}

BlockMarks BlockMarker::markPart(const char* block, std::size_t size) const {
  bool lineEnd;
  return markBytes(block, size, before_, last_, lineEnd);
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
