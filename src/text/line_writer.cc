#include "text/line_writer.h"

#include <utility>

#include "platform/break_signal.h"
#include "platform/failure.h"

namespace sagmax {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

TextLineWriter::TextLineWriter(File file) : file_(std::move(file)) {
  buffer_.reserve(kBufferSize);
}

TextLineWriter::~TextLineWriter() {
  // A writer dropped by a failure or a break keeps what it was given on disk, as a file
  // closed at the program's end would; a second failure here has nowhere to go.
  if (!file_.isOpen() || buffer_.empty()) return;
  try {
    file_.write(buffer_.data(), buffer_.size());
  } catch (const Failure&) {
  }
}

void TextLineWriter::put(std::string_view text) {
  buffer_.append(text);
  if (buffer_.size() >= kBufferSize) flush();
}

void TextLineWriter::endLine(std::string_view text) {
  buffer_.append(text);
  buffer_.append("\r\n");
  if (buffer_.size() >= kBufferSize) flush();
}

void TextLineWriter::flush() {
  pollBreak();
  file_.write(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void TextLineWriter::close() {
  flush();
  file_.close();
}

}  // namespace sagmax
