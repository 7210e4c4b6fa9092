#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace sagmax {

// The longest line the program accepts; a longer one is a failure ("line too long").
inline constexpr std::size_t kMaxLineLength = 32766;

// Fails when a text file's first bytes show it saved as UTF-16, with a byte-order mark or
// without one (NULs between ASCII letters): its every other byte is a NUL, which the readers
// drop, so its lines would read as others. name is the file's, for the cause.
void refuseUtf16(std::string_view start, const std::string& name);

// How a line read by TextLineReader ended.
enum class LineEnd { kCrLf, kCr, kLf, kCtrlZ, kEndOfFile };

// Where a number item stood, as byte offsets from the start of the text: from its first byte to
// the byte after its last (the same offset for an empty item).
struct NumberPlace {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
};

// Sequential reading of DOS text lines from one file, through a buffer: the one place where the
// program's text files are read. A line ends at CR LF, a lone CR or a lone LF; NUL bytes are
// dropped; Ctrl-Z ends the file; a line longer than kMaxLineLength fails. A file saved as
// UTF-16 fails at its first read (see refuseUtf16).
class TextLineReader {
 public:
  explicit TextLineReader(File file);
  // Reads bytes already in memory by the same rules; name stands for them in failures. The
  // bytes must outlive the reader.
  TextLineReader(std::string_view bytes, std::string name);

  // The next line's bytes, without its end. Fails with "input past end" when nothing is left.
  std::string readLine();
  // The same, into a string the caller reuses, so a long scan allocates nothing per line.
  void readLine(std::string& line);
  // True when the next read would find the end of the file or a Ctrl-Z.
  bool atEnd();
  // A signed 16-bit number read from the current position, as a BASIC INPUT # would.
  // When place is given, it is set to where the number's item stood.
  std::int16_t readNumber(NumberPlace* place = nullptr);
  // The byte offset of the read position from the start of the text: after a line, where the
  // next one starts; at the end, where the text a run reads ends (at a Ctrl-Z, its own offset).
  std::uint64_t offset() const { return consumed_ + position_; }
  // How the line read last ended.
  LineEnd lastLineEnd() const { return lastLineEnd_; }
  // At a Ctrl-Z, which ends the file for every run, goes on with the byte after it, for a
  // reader that must say what the Ctrl-Z hides; false when no Ctrl-Z ended the reading.
  bool passCtrlZ();
  // Closes the file, checked.
  void close();
  // The failure of reading on when nothing is left ("input past end").
  [[noreturn]] void failPastEnd() const;

 private:
  // Makes at least wanted unread bytes available unless the file ends first; false then.
  bool fill(std::size_t wanted = 1) { return size_ - position_ >= wanted || refill(wanted); }
  // The slow part of fill(): reads from the file.
  bool refill(std::size_t wanted);
  // The byte offset places past the read position, or -1 at the end of the file or a Ctrl-Z.
  int peek(std::size_t offset = 0);
  // Passes over spaces and NUL bytes.
  void skipSpaces();

  File file_;
  std::string name_;
  // Left unset: every byte is read into before it is looked at, so the pages a short file never
  // reaches are never touched at all. None for bytes in memory.
  std::unique_ptr<char[]> buffer_;
  // The bytes being read: the buffer, or the bytes in memory.
  const char* data_ = nullptr;
  std::size_t position_ = 0;
  std::size_t size_ = 0;
  // The bytes of the text that have left the buffer.
  std::uint64_t consumed_ = 0;
  LineEnd lastLineEnd_ = LineEnd::kEndOfFile;
  bool endOfFile_ = false;
};

}  // namespace sagmax
