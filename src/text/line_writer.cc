#include "text/line_writer.h"

#include <utility>

#include "platform/break_signal.h"
#include "platform/failure.h"

namespace sagmax {
namespace {

// Bytes are handed to the system in pieces of about this size, never one call per line.
constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

TextLineWriter::TextLineWriter(File file) : file_(std::move(file)) { buffer_.reserve(kBufferSize); }

TextLineWriter::~TextLineWriter() {
  // A writer is dropped without close() only on the way to the error exit or the break exit.
  // A file closed at the program's end keeps every line written to it, so this one must too;
  // a write that fails now has nowhere to go, as a destructor must not throw, and the failure
  // being unwound already leads to the exit.
  if (!file_.isOpen() || buffer_.empty()) return;
  try {
    file_.write(buffer_.data(), buffer_.size());
  } catch (const Failure&) {
  }
}

void TextLineWriter::put(std::string_view text) {
  if (buffer_.size() + text.size() <= kBufferSize) {
    buffer_.append(text);
    return;
  }
  flush();
  // A text as big as the buffer goes out directly rather than being copied first.
  if (text.size() >= kBufferSize) {
    file_.write(text.data(), text.size());
  } else {
    buffer_.append(text);
  }
}

void TextLineWriter::endLine(std::string_view text) {
  put(text);
  put("\r\n");
}

void TextLineWriter::flush() {
  // A break seen here leaves the buffer whole, for the destructor to write out.
  pollBreak();
  // Emptied before the write, so the bytes of a write that fails half-way never go out twice.
  const std::string pending = std::exchange(buffer_, {});
  buffer_.reserve(kBufferSize);
  if (!pending.empty()) file_.write(pending.data(), pending.size());
}

void TextLineWriter::close() {
  flush();
  file_.close();
}

}  // namespace sagmax
