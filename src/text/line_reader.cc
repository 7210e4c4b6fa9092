#include "text/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/break_signal.h"
#include "platform/failure.h"
#include "text/byte_order_mark.h"
#include "text/number_item.h"
#include "text/text_bytes.h"

namespace sagmax {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// What peek() gives past the end of the file, and at a Ctrl-Z, which ends the file too.
constexpr int kEnd = -1;

bool isLineByte(char c) { return c == kCr || c == kLf || c == kNul || c == kCtrlZ; }

// The first CR, LF, NUL or Ctrl-Z in [begin, end), or end. All four are below 1B and text
// rarely holds other control bytes, so eight bytes at a time are tested for a byte below 1B.
const char* findLineByte(const char* begin, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const char* p = begin;
#if defined(__SSE2__)
  // Sixteen at a time where the processor has SSE2 (every x86-64): a byte is below 1B when
  // the smaller of it and 1A is itself.
  const __m128i limit = _mm_set1_epi8(0x1A);
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int marks = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, limit), bytes));
    if (marks == 0) {
      p += 16;
      continue;
    }
    p += std::countr_zero(static_cast<unsigned>(marks));
    if (isLineByte(*p)) return p;
    ++p;
  }
#endif
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    // Every byte below 1B gets its high bit set here; a borrow can also mark a byte of higher
    // significance, so the first mark in memory is checked and the scan goes on past it.
    const std::uint64_t marks = (word - kOnes * 0x1B) & ~word & kHighs;
    if (marks == 0) {
      p += 8;
      continue;
    }
    const int bit = std::endian::native == std::endian::little ? std::countr_zero(marks)
                                                               : std::countl_zero(marks);
    p += bit / 8;
    if (isLineByte(*p)) return p;
    // Another control byte, a tab say, or a borrow's false mark.
    ++p;
  }
  for (; p != end; ++p) {
    if (isLineByte(*p)) return p;
  }
  return end;
}

}  // namespace

void refuseUtf16(std::string_view start, const std::string& name) {
  const MarkedEncoding encoding = byteOrderMarkOf(start).encoding;
  if (encoding == MarkedEncoding::kUtf16LittleEndian ||
      encoding == MarkedEncoding::kUtf16BigEndian || looksLikeUnmarkedUtf16(start)) {
    throw Failure(quoted(name) +
                  " is saved as UTF-16 (Notepad's \"Unicode\"), which sagmax does not read; "
                  "save it again with the encoding ANSI or UTF-8");
  }
}

TextLineReader::TextLineReader(File file)
    : file_(std::move(file)),
      name_(file_.name()),
      // new char[] leaves the bytes unset, as make_unique_for_overwrite would: libc++ before
      // version 16 has no make_unique_for_overwrite.
      buffer_(new char[kBufferSize]),
      data_(buffer_.get()) {}

// The bytes are read where they are: they are all there at once, and the file has ended.
TextLineReader::TextLineReader(std::string_view bytes, std::string name)
    : name_(std::move(name)), data_(bytes.data()), size_(bytes.size()), endOfFile_(true) {}

void TextLineReader::failPastEnd() const {
  throw Failure("cannot read " + quoted(name_), FailureCause::kPastEnd);
}

bool TextLineReader::refill(std::size_t wanted) {
  while (size_ - position_ < wanted) {
    if (endOfFile_) return false;
    // Unread bytes move to the front so a look-ahead across a refill still sees them.
    if (position_ > 0) {
      std::memmove(buffer_.get(), buffer_.get() + position_, size_ - position_);
      consumed_ += position_;
      size_ -= position_;
      position_ = 0;
    }
    // Once per refill, so even a scan through a huge file can be broken off.
    pollBreak();
    const bool first = consumed_ == 0 && size_ == 0;
    const std::size_t got = file_.read(buffer_.get() + size_, kBufferSize - size_);
    if (got == 0) {
      endOfFile_ = true;
      return false;
    }
    size_ += got;
    if (first) refuseUtf16(std::string_view(buffer_.get(), size_), name_);
  }
  return true;
}

int TextLineReader::peek(std::size_t offset) {
  if (!fill(offset + 1)) return kEnd;
  const char c = data_[position_ + offset];
  return c == kCtrlZ ? kEnd : static_cast<unsigned char>(c);
}

// The read position stays on a Ctrl-Z, so every later read meets it and finds the end.
bool TextLineReader::atEnd() { return !fill() || data_[position_] == kCtrlZ; }

bool TextLineReader::passCtrlZ() {
  if (!fill() || data_[position_] != kCtrlZ) return false;
  ++position_;
  return true;
}

std::string TextLineReader::readLine() {
  std::string line;
  readLine(line);
  return line;
}

void TextLineReader::readLine(std::string& line) {
  line.clear();
  if (atEnd()) failPastEnd();
  for (;;) {
    // A last line without an end is delivered like any other.
    if (!fill()) {
      lastLineEnd_ = LineEnd::kEndOfFile;
      return;
    }
    const char* begin = data_ + position_;
    const char* end = data_ + size_;
    const char* stop = findLineByte(begin, end);
    const auto run = static_cast<std::size_t>(stop - begin);
    // Checked before appending, so a malformed file cannot make the line grow without bound.
    if (line.size() + run > kMaxLineLength) {
      throw Failure("cannot read " + quoted(name_), FailureCause::kLineTooLong);
    }
    line.append(begin, run);
    position_ += run;
    if (stop == end) continue;
    switch (*stop) {
      case kNul:
        ++position_;
        continue;
      case kCtrlZ:
        // Left unread: it ends the file.
        lastLineEnd_ = LineEnd::kCtrlZ;
        return;
      case kCr:
        ++position_;
        lastLineEnd_ = LineEnd::kCr;
        if (peek() == kLf) {
          ++position_;
          lastLineEnd_ = LineEnd::kCrLf;
        }
        return;
      default:  // A lone LF.
        ++position_;
        lastLineEnd_ = LineEnd::kLf;
        return;
    }
  }
}

void TextLineReader::skipSpaces() {
  for (int c; (c = peek()) == ' ' || c == kNul;) ++position_;
}

std::int16_t TextLineReader::readNumber(NumberPlace* place) {
  const std::string what = "cannot read a number from " + quoted(name_);
  if (atEnd()) throw Failure(what, FailureCause::kPastEnd);
  skipSpaces();
  NumberPlace stood{offset(), offset()};
  std::string item;
  for (int c; (c = peek()) != kEnd && c != ' ' && c != ',' && c != kCr && c != kLf;) {
    ++position_;
    if (c == kNul) continue;
    if (item.size() == kMaxLineLength) throw Failure(what, FailureCause::kLineTooLong);
    item.push_back(static_cast<char>(c));
  }
  stood.end = offset();
  skipSpaces();
  // One separator goes with the item; the rest of the line is left for the next read.
  const int separator = peek();
  if (separator == ',' || separator == kLf) {
    ++position_;
  } else if (separator == kCr && peek(1) == kLf) {
    position_ += 2;
  }
  const std::optional<std::int16_t> value = numberItemValue(item);
  if (!value) throw Failure(what, FailureCause::kOverflow);
  if (place != nullptr) *place = stood;
  return *value;
}

void TextLineReader::close() {
  if (file_.isOpen()) file_.close();
}

}  // namespace sagmax
