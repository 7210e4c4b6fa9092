#include "text/line_reader.h"

#include <array>
#include <utility>

#include "platform/break_signal.h"
#include "platform/failure.h"
#include "text/number_item.h"

namespace sagmax {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kNul = '\0';
constexpr char kCtrlZ = '\x1a';

// The bytes that stop the run of ordinary bytes inside a line.
constexpr std::array<bool, 256> kStops = [] {
  std::array<bool, 256> stops{};
  stops[static_cast<unsigned char>(kCr)] = true;
  stops[static_cast<unsigned char>(kLf)] = true;
  stops[static_cast<unsigned char>(kNul)] = true;
  stops[static_cast<unsigned char>(kCtrlZ)] = true;
  return stops;
}();

}  // namespace

TextLineReader::TextLineReader(File file) : file_(std::move(file)), buffer_(kBufferSize) {}

bool TextLineReader::fill() {
  if (position_ < size_) return true;
  if (endOfFile_) return false;
  pollBreak();
  size_ = file_.read(buffer_.data(), buffer_.size());
  position_ = 0;
  if (size_ == 0) endOfFile_ = true;
  return size_ > 0;
}

bool TextLineReader::atEnd() {
  // A Ctrl-Z is the end of the file: it is never read past.
  return !fill() || buffer_[position_] == kCtrlZ;
}

std::string TextLineReader::readLine() {
  std::string line;
  readLine(line);
  return line;
}

void TextLineReader::readLine(std::string& line) {
  line.clear();
  if (atEnd()) throw Failure("cannot read " + file_.name(), "input past end");
  while (fill()) {
    const char* const data = buffer_.data();
    std::size_t stop = position_;
    while (stop < size_ && !kStops[static_cast<unsigned char>(data[stop])]) ++stop;
    if (line.size() + (stop - position_) > kMaxLineLength) {
      throw Failure("cannot read " + file_.name(), "line too long");
    }
    line.append(data + position_, stop - position_);
    position_ = stop;
    if (stop == size_) continue;

    const char byte = data[position_];
    if (byte == kCtrlZ) return;  // stays unread, so atEnd() holds from now on
    ++position_;
    if (byte == kNul) continue;
    // A CR ends the line and takes a directly following LF with it; a lone LF ends it too.
    if (byte == kCr && fill() && buffer_[position_] == kLf) ++position_;
    return;
  }
}

std::int16_t TextLineReader::readNumber() {
  if (atEnd()) throw Failure("cannot read a number from " + file_.name(), "input past end");
  auto peek = [this]() -> int {
    if (atEnd()) return -1;
    return static_cast<unsigned char>(buffer_[position_]);
  };

  while (peek() == ' ') ++position_;
  std::string item;
  for (int c = peek(); c >= 0 && c != ' ' && c != ',' && c != kCr && c != kLf; c = peek()) {
    ++position_;
    if (c == kNul) continue;
    if (item.size() >= kMaxLineLength) {
      throw Failure("cannot read a number from " + file_.name(), "line too long");
    }
    item += static_cast<char>(c);
  }
  while (peek() == ' ') ++position_;
  const int after = peek();
  if (after == ',' || after == kLf) {
    ++position_;
  } else if (after == kCr) {
    ++position_;
    if (peek() == kLf) ++position_;
  }

  const std::optional<std::int16_t> value = numberItemValue(item);
  if (!value) throw Failure("cannot read a number from " + file_.name(), "overflow");
  return *value;
}

void TextLineReader::close() { file_.close(); }

}  // namespace sagmax
