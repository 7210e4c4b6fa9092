#include "input/entry_file.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/break_signal.h"
#include "platform/file.h"
#include "text/line_reader.h"
#include "text/trim.h"

namespace sagmax {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kNul = '\0';
constexpr char kCtrlZ = '\x1A';

// The quick scan reads this much at a time. Reads this large keep the system calls few, and the
// window still sits in the processor's cache while it is scanned.
constexpr std::size_t kWindowSize = 256 * 1024;
// Every stretch this long must hold a CR or an LF. A line of the reader's longest length or more
// always covers one such stretch of the window whole, so the quick scan sees every line that
// could be too long and leaves it to the reader to fail on.
constexpr std::size_t kLineEndStride = (kMaxLineLength + 1) / 2;
// The quick scan looks for the key's end this many bytes at a time.
constexpr std::size_t kBlockSize = 64;

bool isLineEnd(char c) { return c == kCr || c == kLf; }

// True when a line can equal key once trimmed, and key holds no byte that the quick scan's
// byte comparisons could see differently from the reader. A key that starts or ends with a
// space, or holds a byte that ends a line or is dropped from one, is left to the line-by-line
// scan.
bool quickScanFits(std::string_view key) {
  if (key.empty() || key.front() == ' ' || key.back() == ' ') return false;
  return key.find_first_of(std::string_view("\r\n\0\x1A", 4)) == std::string_view::npos;
}

// Finds where the key's last two bytes stand together, a block at a time, as a mask with bit i
// set where block[i] is the last byte and block[i - 1] the one before it (any byte for a one-byte
// key); block[-1] must be readable. Two bytes rather than one make such places rare, so the scan
// seldom stops. SSE2 compares cover a full block where the processor has them; elsewhere a plain
// loop does, which compilers turn into their own vector code.
class KeyEnds {
 public:
  explicit KeyEnds(std::string_view key)
      : last_(key.back()),
        before_(key.size() > 1 ? key[key.size() - 2] : '\0'),
        oneByte_(key.size() == 1) {
#if defined(__SSE2__)
    last16_ = _mm_set1_epi8(last_);
    before16_ = _mm_set1_epi8(before_);
#endif
  }

  // The mask for the first size bytes of block, size at most kBlockSize.
  std::uint64_t in(const char* block, std::size_t size) const {
#if defined(__SSE2__)
    if (size == kBlockSize && !oneByte_) {
      __m128i found[kBlockSize / 16];
      for (std::size_t i = 0; i != kBlockSize / 16; ++i) {
        const char* at = block + 16 * i;
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 1));
        found[i] = _mm_and_si128(_mm_cmpeq_epi8(last, last16_), _mm_cmpeq_epi8(before, before16_));
      }
      const __m128i any =
          _mm_or_si128(_mm_or_si128(found[0], found[1]), _mm_or_si128(found[2], found[3]));
      if (_mm_movemask_epi8(any) == 0) return 0;
      std::uint64_t hits = 0;
      for (std::size_t i = 0; i != kBlockSize / 16; ++i) {
        const auto mask = static_cast<std::uint16_t>(_mm_movemask_epi8(found[i]));
        hits |= std::uint64_t{mask} << (16 * i);
      }
      return hits;
    }
#endif
    std::uint64_t hits = 0;
    // The byte before block[i] is read as (block - 1)[i]: block[i - 1] would wrap the unsigned
    // index at i = 0 and point past the end of memory rather than one byte back.
    for (std::size_t i = 0; i != size; ++i) {
      const bool end = block[i] == last_ && (oneByte_ || (block - 1)[i] == before_);
      hits |= std::uint64_t{end} << i;
    }
    return hits;
  }

 private:
  char last_;
  char before_;
  bool oneByte_;
#if defined(__SSE2__)
  __m128i last16_;
  __m128i before16_;
#endif
};

// The scan that reads the file one line at a time through the TextLineReader. Every reading
// rule lives there, so this scan is what the lookup means; the quick scan below only finds the
// same Entry sooner.
Entry scanLineByLine(const std::string& fileName, std::string_view key) {
  TextLineReader reader(openReadShared(fileName));
  Entry entry;
  // One line buffer for the whole scan and the entry's own strings for each match, so the loop
  // allocates only while a line is longer than any before it.
  std::string line;
  // The scan never stops at a match: the last entry with the key is the one shown.
  while (!reader.atEnd()) {
    reader.readLine(line);
    if (trim(line) != key) continue;
    // The entry's own lines are taken as they are and never tested as keys.
    reader.readLine(entry.text1);
    reader.readLine(entry.text2);
    reader.readLine(entry.text3);
    reader.readLine(entry.attribution);
  }
  reader.close();
  return entry;
}

// The scan for an ordinary entry file, which is almost every one: no NUL bytes, lines well
// under the reader's limit, every matched entry complete. It reads the file in large windows
// and tests only the lines that hold the key's last two bytes together, since no other line can
// equal the key. Line ends follow the reader's rules (CR LF, a lone CR, a lone LF; a Ctrl-Z ends
// the file). A file outside the ordinary case gets no answer here, and the caller then scans it
// line by line, so every rare rule stays the reader's alone.
class QuickScan {
 public:
  QuickScan(const std::string& fileName, std::string_view key)
      : file_(openReadShared(fileName)), key_(key), keyEnds_(key), buffer_(1 + kWindowSize) {}

  // The Entry, or nothing when the file holds something only the reader should judge.
  std::optional<Entry> run() {
    Step step = Step::kMore;
    while (step == Step::kMore) {
      step = refill() && lineEndsCloseEnough() ? scanWindow() : Step::kGiveUp;
    }
    file_.close();
    if (step == Step::kGiveUp) return std::nullopt;
    return std::move(entry_);
  }

 private:
  // What a window's scan leaves to do: read on, nothing, or leave the file to the reader.
  enum class Step { kMore, kDone, kGiveUp };
  // What testing one line found.
  enum class Test { kNotTheKey, kTaken, kNeedMore, kGiveUp };

  // The window follows one byte that is never part of the file, so the key-end search may always
  // look one byte back; that byte is NUL, which no key holds.
  char* window() { return buffer_.data() + 1; }
  const char* window() const { return buffer_.data() + 1; }

  // Moves the unscanned bytes to the front and reads more after them; false when that cannot
  // make room, or when the new bytes hold a NUL.
  bool refill() {
    if (position_ > 0) {
      std::memmove(window(), window() + position_, size_ - position_);
      size_ -= position_;
      position_ = 0;
    } else if (size_ == kWindowSize) {
      return false;  // One line or one entry fills the whole window.
    }
    if (endOfFile_) return true;
    // Once per read, as the reader does, so even a scan through a huge file can be broken off.
    pollBreak();
    char* fresh = window() + size_;
    std::size_t got = file_.read(fresh, kWindowSize - size_);
    if (got == 0) {
      endOfFile_ = true;
      return true;
    }
    // Nothing after a Ctrl-Z is ever read: the file ends there.
    if (const void* ctrlZ = std::memchr(fresh, kCtrlZ, got)) {
      got = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - fresh);
      endOfFile_ = true;
    }
    size_ += got;
    return std::memchr(fresh, kNul, got) == nullptr;
  }

  // False when some stretch of the window holds neither CR nor LF, so that a line there may be
  // too long for the reader.
  bool lineEndsCloseEnough() const {
    for (std::size_t start = 0; start + kLineEndStride <= size_; start += kLineEndStride) {
      const char* stretch = window() + start;
      if (std::memchr(stretch, kLf, kLineEndStride) == nullptr &&
          std::memchr(stretch, kCr, kLineEndStride) == nullptr) {
        return false;
      }
    }
    return true;
  }

  // Tests every line of the window that holds the key's end, taking the entry after each match,
  // and leaves position_ at the start of the first line that the window does not hold whole.
  Step scanWindow() {
    const char* const end = window() + size_;
    const char* from = window() + position_;
    while (from != end) {
      const auto size = std::min(kBlockSize, static_cast<std::size_t>(end - from));
      const char* resume = from + size;
      for (std::uint64_t hits = keyEnds_.in(from, size); hits != 0; hits &= hits - 1) {
        const Test test = testLine(from + std::countr_zero(hits));
        if (test == Test::kNeedMore) return Step::kMore;
        if (test == Test::kGiveUp) return Step::kGiveUp;
        if (test == Test::kTaken) {
          // The entry's own lines are passed over: they are never tested as keys.
          resume = window() + position_;
          break;
        }
      }
      from = resume;
    }
    if (endOfFile_) return Step::kDone;
    position_ = static_cast<std::size_t>(lastLineStart() - window());
    return Step::kMore;
  }

  // Tests the line in which the key's last byte stands at last. When the line equals the key,
  // takes the four lines after it as the entry and moves position_ past them; when the window
  // does not hold them all, moves position_ to the line's start for the next window.
  Test testLine(const char* last) {
    const char* const scanned = window() + position_;
    const char* const end = window() + size_;
    const std::size_t keyHead = key_.size() - 1;
    if (static_cast<std::size_t>(last - scanned) < keyHead) return Test::kNotTheKey;
    const char* lineStart = last - keyHead;
    if (std::string_view(lineStart, keyHead) != key_.substr(0, keyHead)) return Test::kNotTheKey;
    while (lineStart != scanned && lineStart[-1] == ' ') --lineStart;
    if (lineStart != scanned && !isLineEnd(lineStart[-1])) return Test::kNotTheKey;
    const char* next = last + 1;
    while (next != end && *next == ' ') ++next;
    if (next == end && !endOfFile_) return needMoreFrom(lineStart);
    if (next != end && !isLineEnd(*next)) return Test::kNotTheKey;

    Entry matched;
    for (std::string* text :
         {&matched.text1, &matched.text2, &matched.text3, &matched.attribution}) {
      if (!passLineEnd(next)) return needMoreFrom(lineStart);
      // Fewer than four lines after the key is a failure, which the reader reports.
      if (next == end) return endOfFile_ ? Test::kGiveUp : needMoreFrom(lineStart);
      const char* textEnd = next;
      while (textEnd != end && !isLineEnd(*textEnd)) ++textEnd;
      if (textEnd == end && !endOfFile_) return needMoreFrom(lineStart);
      text->assign(next, textEnd);
      next = textEnd;
    }
    if (!passLineEnd(next)) return needMoreFrom(lineStart);
    entry_ = std::move(matched);
    position_ = static_cast<std::size_t>(next - window());
    return Test::kTaken;
  }

  // Moves at past the line end it points at, if any: a CR with the LF right after it, a lone CR
  // or a lone LF. False when the window ends on a CR, whose LF may still come.
  bool passLineEnd(const char*& at) const {
    const char* const end = window() + size_;
    if (at == end) return true;
    if (*at++ == kLf) return true;
    if (at == end) return endOfFile_;
    if (*at == kLf) ++at;
    return true;
  }

  // The start of the window's last line, which may go on in the bytes not yet read.
  const char* lastLineStart() const {
    const char* const scanned = window() + position_;
    const char* at = window() + size_;
    // A CR at the very end may yet be followed by its LF, so its line waits for the next window.
    if (at != scanned && at[-1] == kCr) --at;
    while (at != scanned && !isLineEnd(at[-1])) --at;
    return at;
  }

  // Keeps the window from lineStart on for the next read.
  Test needMoreFrom(const char* lineStart) {
    position_ = static_cast<std::size_t>(lineStart - window());
    return Test::kNeedMore;
  }

  File file_;
  std::string_view key_;
  KeyEnds keyEnds_;
  std::vector<char> buffer_;
  // The window's scanned part ends at position_, always at the start of a line; it holds size_
  // bytes.
  std::size_t position_ = 0;
  std::size_t size_ = 0;
  bool endOfFile_ = false;
  Entry entry_;
};

}  // namespace

Entry EntryFile::lookUp(std::string_view key) const {
  if (quickScanFits(key)) {
    QuickScan scan(fileName, key);
    if (std::optional<Entry> entry = scan.run()) return *std::move(entry);
  }
  return scanLineByLine(fileName, key);
}

}  // namespace sagmax
