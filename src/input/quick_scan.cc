#include "input/quick_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "input/key_line.h"
#include "platform/break_signal.h"
#include "platform/failure.h"
#include "text/line_reader.h"
#include "text/text_bytes.h"

namespace sagmax {
namespace {

constexpr std::size_t kPageSize = 4096;
// The bytes kept before the window.
constexpr std::size_t kBefore = 2;

bool isLineEnd(char c) { return c == kCr || c == kLf; }

}  // namespace

bool QuickScan::fits(std::string_view key) {
  if (key.size() < 2 || key.front() == ' ' || key.back() == ' ') return false;
  if (key.find_first_of(std::string_view("\r\n\0\x1A", 4)) != std::string_view::npos) return false;
  return keyLineNumber(key).has_value();
}

QuickScan::QuickScan(File file, std::string_view key, MarkPath path)
    : file_(std::move(file)),
      key_(key),
      marker_(key, path),
      // new char[] leaves the bytes unset, as make_unique_for_overwrite would: libc++ before
      // version 16 has no make_unique_for_overwrite.
      buffer_(new char[kBefore + kPageSize + kQuickScanWindow]),
      window_(buffer_.get() + kBefore),
      walk_(keyLineNumber(key).value()),
      lookUp_(keyLineNumber(key).value()) {}

bool QuickScan::scanNextWindow() {
  if (!file_.isOpen()) return false;
  // The line-end probe runs after the window's scan, while the bytes are still in the cache; an
  // entry the scan took in a window that fails it is dropped with the rest.
  Step step = refill() ? scanWindow() : Step::kGiveUp;
  if (step != Step::kGiveUp && !lineEndsCloseEnough()) step = Step::kGiveUp;
  if (step == Step::kMore) return true;
  file_.close();
  if (step == Step::kDone) result_ = std::move(lookUp_.entry());
  return false;
}

// Moves the unscanned bytes to the front and reads more after them; false when that cannot
// make room.
bool QuickScan::refill() {
  const std::size_t kept = size_ - position_;
  if (kept == kQuickScanWindow) return false;  // One line or one entry fills the whole window.
  // Each read lands half a page away from the file's own page offset: when the two stand a few
  // bytes apart, the system's copy into the window can run several times slower.
  const std::uintptr_t landing = reinterpret_cast<std::uintptr_t>(buffer_.get() + kBefore) + kept;
  const std::size_t skew =
      (kPageSize + kReadSkew + fileOffset_ % kPageSize - landing % kPageSize) % kPageSize;
  char* const moved = buffer_.get() + kBefore + skew;
  std::memmove(moved, window_ + position_, kept);
  window_ = moved;
  // The two bytes before the window are never part of the file, so the marks may always look
  // two bytes back. They are line ends, as the end of a line before the window's first would
  // be, and no key holds one.
  window_[-2] = window_[-1] = kLf;
  size_ = kept;
  position_ = 0;
  if (endOfFile_) return true;
  // Once per read, as the reader does, so even a scan through a huge file can be broken off.
  pollBreak();
  const std::size_t got = file_.read(window_ + size_, kQuickScanWindow - size_);
  if (got == 0) endOfFile_ = true;
  // The line-by-line reader's rule for the file's first bytes.
  if (fileOffset_ == 0) refuseUtf16(std::string_view(window_ + size_, got), file_.name());
  size_ += got;
  fileOffset_ += got;
  return true;
}

// False when some stretch of the window holds neither CR nor LF, so that a line there may be
// too long for the reader. A line of the reader's longest length or more always covers one
// such stretch whole; an ordinary line end is found a few bytes into each.
bool QuickScan::lineEndsCloseEnough() const {
  constexpr std::size_t kStretch = (kMaxLineLength + 1) / 2;
  for (const char* stretch = window(); end() - stretch >= std::ptrdiff_t{kStretch};
       stretch += kStretch) {
    if (!holdsLineEnd(stretch, stretch + kStretch)) return false;
  }
  return true;
}

// Marks the window block by block and tests every line that holds the key's end, taking the
// entry after each match. Leaves position_ at the start of the first line that the window does
// not hold whole.
QuickScan::Step QuickScan::scanWindow() {
  const char* from = window() + position_;
  for (;;) {
    BlockMarks marks;
    const char* block = marker_.find(from, end(), marks);
    const auto left = static_cast<std::size_t>(end() - block);
    if (left == 0) break;
    // Only the window's last few bytes are left once no whole block is.
    if (left < kMarkBlockSize) marks = marker_.markPart(block, left);
    const char* resume = block + std::min(left, kMarkBlockSize);
    switch (scanMarks(block, marks, resume)) {
      case Test::kNeedMore:
        return Step::kMore;
      case Test::kGiveUp:
        return Step::kGiveUp;
      case Test::kTaken:
      case Test::kNotTheKey:
        break;
    }
    // A Ctrl-Z may have ended the window inside the block.
    from = std::min(resume, end());
  }
  if (endOfFile_) return Step::kDone;
  position_ = static_cast<std::size_t>(lastLineStart() - window());
  return Step::kMore;
}

// Looks at one block's marks: a NUL leaves the file to the reader, a Ctrl-Z ends it, and every
// key end before them is tested. Moves resume past an entry taken.
QuickScan::Test QuickScan::scanMarks(const char* block, BlockMarks marks, const char*& resume) {
  if (marks.stops != 0) {
    // Every byte before this one has been looked at already, so it is the file's first stop.
    const int at = std::countr_zero(marks.stops);
    if (block[at] == kNul) return Test::kGiveUp;
    endFileAt(block + at);
    marks.keyEnds &= (std::uint64_t{1} << at) - 1;
  }
  for (std::uint64_t hits = marks.keyEnds; hits != 0; hits &= hits - 1) {
    const char* last = block + std::countr_zero(hits);
    // Testing an earlier line may have found a Ctrl-Z that ends the file before this byte.
    if (last >= end()) break;
    // Most lines with the key's end are other keys, "21:" for "1:", which the byte before the
    // key tells at once.
    const auto before = static_cast<std::size_t>(last - window()) - key_.size();
    if (last - window() > static_cast<std::ptrdiff_t>(position_ + key_.size() - 1) &&
        window()[before] != ' ' && !isLineEnd(window()[before])) {
      continue;
    }
    const Test test = testLine(last);
    if (test == Test::kNotTheKey) continue;
    // The entry's own lines are passed over: they are never tested as keys.
    if (test == Test::kTaken) resume = window() + position_;
    return test;
  }
  return Test::kNotTheKey;
}

// Tests the line in which the key's last byte stands at last. The marks have found where the
// line may hold the key; from its start on, the reader's own rules read it and the four lines
// after it, and the entry walk decides whether it is the key line. When it is, hands the five
// lines to the walk, which takes the four as the entry, and moves position_ past them; when the
// window does not hold them all,
// moves position_ to the line's start for the next window. The bytes after last have not been
// marked yet, so the reader looks at every byte read past it.
QuickScan::Test QuickScan::testLine(const char* last) {
  const char* const scanned = window() + position_;
  const std::size_t keyHead = key_.size() - 1;
  if (static_cast<std::size_t>(last - scanned) < keyHead) return Test::kNotTheKey;
  const char* lineStart = last - keyHead;
  // The marks have matched the key's last two bytes.
  if (!std::equal(key_.begin(), key_.end() - 2, lineStart)) return Test::kNotTheKey;
  while (lineStart != scanned && lineStart[-1] == ' ') --lineStart;
  if (lineStart != scanned && !isLineEnd(lineStart[-1])) return Test::kNotTheKey;

  const auto held = static_cast<std::size_t>(end() - lineStart);
  TextLineReader reader(std::string_view(lineStart, held), file_.name());
  // A line that reaches the window's end may go on, or its CR be followed by an LF, in the bytes
  // not read yet.
  const auto cutByWindow = [&] { return reader.offset() == held && !endOfFile_; };
  // The key line and the four after it, held until the window is known to hold them all.
  std::string line;
  std::array<std::string, kEntryLines> texts;
  std::array<LineEnd, kEntryLines + 1> ends{};
  try {
    reader.readLine(line);
    if (cutByWindow()) return needMoreFrom(lineStart);
    if (!walk_.wouldTake(line)) return Test::kNotTheKey;
    ends[0] = reader.lastLineEnd();
    for (std::size_t field = 0; field != kEntryLines; ++field) {
      // Fewer than four lines after the key is a failure, which the line-by-line lookup
      // reports.
      if (reader.atEnd()) return cutByWindow() ? needMoreFrom(lineStart) : Test::kGiveUp;
      reader.readLine(texts[field]);
      if (cutByWindow()) return needMoreFrom(lineStart);
      ends[field + 1] = reader.lastLineEnd();
    }
  } catch (const Failure&) {
    // A line too long, which the line-by-line lookup reports.
    return Test::kGiveUp;
  }
  // The walk takes the key line, and the four lines after it as the entry.
  walk_.step(line, ends[0], lookUp_);
  for (std::size_t field = 0; field != kEntryLines; ++field) {
    walk_.step(texts[field], ends[field + 1], lookUp_);
  }
  const char* const next = lineStart + reader.offset();
  // A Ctrl-Z right after the entry ends the file there.
  if (reader.atEnd() && next != end()) endFileAt(next);
  position_ = static_cast<std::size_t>(next - window());
  return Test::kTaken;
}

// Nothing after a Ctrl-Z is ever read: the file ends there.
void QuickScan::endFileAt(const char* at) {
  size_ = static_cast<std::size_t>(at - window());
  endOfFile_ = true;
}

// The start of the window's last line, which may go on in the bytes not yet read.
const char* QuickScan::lastLineStart() {
  const char* const scanned = window() + position_;
  const char* at = end();
  // A CR at the very end may yet be followed by its LF, so its line waits for the next window.
  if (at != scanned && at[-1] == kCr) --at;
  while (at != scanned && !isLineEnd(at[-1])) --at;
  return at;
}

// Keeps the window from lineStart on for the next read.
QuickScan::Test QuickScan::needMoreFrom(const char* lineStart) {
  position_ = static_cast<std::size_t>(lineStart - window());
  return Test::kNeedMore;
}

std::optional<Entry> quickLookUp(const std::string& fileName, std::string_view key, MarkPath path) {
  QuickScan scan(openReadShared(fileName), key, path);
  while (scan.scanNextWindow()) {
  }
  return scan.result();
}

}  // namespace sagmax
