#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "input/block_marks.h"
#include "input/entry.h"
#include "input/entry_file.h"
#include "input/entry_walk.h"
#include "platform/file.h"

namespace sagmax {

// The quick scan reads this much of the file at a time. Reads this large keep the system calls
// few, and the window still sits in the processor's cache while it is scanned.
inline constexpr std::size_t kQuickScanWindow = 256 * 1024;
// Where in a page of memory each read lands, counted from the page offset of the file position
// read from.
inline constexpr std::size_t kReadSkew = 2048;

// The lookup for an ordinary entry file, which is almost every one: no NUL bytes, lines well
// under the reader's limit, every matched entry complete. It reads the file in large windows,
// marks each in one pass, and tests only the lines that hold the key's last bytes together,
// since no other line can equal the key. Those lines, and the four after a match, are read by
// the TextLineReader itself, from the window, and handed to the entry walk, which decides what
// they are as it decides for every reading; the marks only find where they start (and where a
// Ctrl-Z ends the file, or a NUL stops the scan). A file
// outside the ordinary case gets no answer here, and is then scanned line by line, so every
// rare rule stays the reader's alone.
class QuickScan {
 public:
  // True when the quick scan can look for key: an entry number's key of two bytes or more that
  // neither starts nor ends with a space and holds no byte that ends a line or is dropped from
  // one. Other keys are left to the line-by-line scan.
  static bool fits(std::string_view key);

  // A scan of file for key, which must fit; path chooses how the windows are marked.
  QuickScan(File file, std::string_view key, MarkPath path = BlockMarker::bestMarkPath());

  // Reads the next window and scans it. False once the scan is over and the file closed: with
  // the Entry, or with none when the file is left to the line-by-line scan. Each read is
  // a point where the scan notices the break key.
  bool scanNextWindow();

  // The Entry found, once scanNextWindow has returned false; nothing when the file holds
  // something only the reader should judge.
  std::optional<Entry> result() { return std::move(result_); }

 private:
  // What a window's scan leaves to do: read on, nothing, or leave the file to the reader.
  enum class Step { kMore, kDone, kGiveUp };
  // What testing one line found.
  enum class Test { kNotTheKey, kTaken, kNeedMore, kGiveUp };

  char* window() { return window_; }
  const char* window() const { return window_; }
  const char* end() const { return window_ + size_; }
  bool refill();
  bool lineEndsCloseEnough() const;
  Step scanWindow();
  Test scanMarks(const char* block, BlockMarks marks, const char*& resume);
  Test testLine(const char* last);
  void endFileAt(const char* at);
  const char* lastLineStart();
  Test needMoreFrom(const char* lineStart);

  File file_;
  std::string_view key_;
  BlockMarker marker_;
  // Left unset, as the reader's is: a short file's run never touches the pages it does not read
  // into.
  std::unique_ptr<char[]> buffer_;
  char* window_;
  // The window's scanned part ends at position_, always at the start of a line; it holds size_
  // bytes.
  std::size_t position_ = 0;
  std::size_t size_ = 0;
  // How far into the file the next read starts.
  std::uint64_t fileOffset_ = 0;
  bool endOfFile_ = false;
  // The entry rule for the key's number, walked through the lines that can hold the key and the
  // four after each one taken, and the entry it takes last.
  EntryWalk walk_;
  EntryLookUp lookUp_;
  std::optional<Entry> result_;
};

// The whole quick scan of the named file for key, which must fit.
std::optional<Entry> quickLookUp(const std::string& fileName, std::string_view key,
                                 MarkPath path = BlockMarker::bestMarkPath());

}  // namespace sagmax
