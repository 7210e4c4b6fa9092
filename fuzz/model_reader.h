#pragma once

// A plain, unbuffered reading of the text-file rules over bytes held in memory, to check the
// buffered TextLineReader against. It is written for clarity, not speed: one byte at a time,
// no look-ahead across refills, and the number conversion done with exact integer arithmetic.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace sagmax::fuzz {

inline constexpr std::size_t kModelMaxLine = 32766;

// What an operation of the model gave: a value, or the reason the real reader must fail with.
struct ModelOutcome {
  // Empty when the operation succeeded; otherwise the Failure reason the reader must give.
  std::string failure;
  // The line read, for readLine.
  std::string line;
  // The number read, for readNumber.
  std::int16_t number = 0;
};

// The number an item converts to: a value, or an overflow.
struct ModelNumber {
  bool overflow = false;
  std::int16_t value = 0;
};

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline int radixDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

inline ModelNumber fromWhole(__int128 value) {
  if (value < -32768 || value > 32767) return {true, 0};
  return {false, static_cast<std::int16_t>(value)};
}

// Converts one number item: blanks, tabs and line ends inside it are ignored; "&H" is
// hexadecimal, "&O" or "&" octal; otherwise an optional sign, digits, an optional fraction and
// an optional E or D exponent, rounded to the nearest whole number with halves to even.
inline ModelNumber modelNumber(std::string_view item) {
  std::string t;
  for (const char c : item) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') t += c;
  }
  std::size_t i = 0;
  auto at = [&](std::size_t j) { return j < t.size() ? t[j] : '\0'; };

  if (at(0) == '&') {
    int base = 8;
    i = 1;
    if (at(1) == 'H' || at(1) == 'h') {
      base = 16;
      i = 2;
    } else if (at(1) == 'O' || at(1) == 'o') {
      i = 2;
    }
    std::int64_t value = 0;
    for (; i < t.size() && radixDigit(t[i]) < base; ++i) {
      value = value * base + radixDigit(t[i]);
      if (value > 32767) return {true, 0};
    }
    return fromWhole(value);
  }

  bool negative = false;
  if (at(i) == '+' || at(i) == '-') negative = t[i++] == '-';
  std::string mantissa;
  std::int64_t fractionDigits = 0;
  while (isDigit(at(i))) mantissa += t[i++];
  if (at(i) == '.') {
    ++i;
    while (isDigit(at(i))) {
      mantissa += t[i++];
      ++fractionDigits;
    }
  }
  std::int64_t written = 0;
  bool negativeExponent = false;
  if (at(i) == 'E' || at(i) == 'e' || at(i) == 'D' || at(i) == 'd') {
    ++i;
    if (at(i) == '+' || at(i) == '-') negativeExponent = t[i++] == '-';
    // Held at ten million: far past any exponent a 16-bit value or a fuzz input can offset.
    while (isDigit(at(i))) {
      written = std::min<std::int64_t>(written * 10 + (t[i++] - '0'), 10'000'000);
    }
  }
  const std::size_t first = mantissa.find_first_not_of('0');
  if (first == std::string::npos) return {false, 0};
  std::string digits = mantissa.substr(first);
  std::int64_t exponent = (negativeExponent ? -written : written) - fractionDigits;
  // value = digits x 10^exponent, so 10^(n-1+exponent) <= value < 10^(n+exponent).
  auto n = static_cast<std::int64_t>(digits.size());
  if (n - 1 + exponent >= 5) return {true, 0};
  if (n + exponent <= -1) return {false, 0};
  // At most five digits lie before the point now, so 30 digits and a last one that stands for
  // all the rest (1 when any of them is not zero) round exactly as the whole string does, and
  // fit in 128 bits.
  if (n > 30) {
    const bool restNonZero = digits.find_first_not_of('0', 30) != std::string::npos;
    exponent += n - 31;
    digits = digits.substr(0, 30) + (restNonZero ? "1" : "0");
    n = 31;
  }
  __int128 value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  if (exponent >= 0) {
    for (std::int64_t e = 0; e < exponent; ++e) value *= 10;
  } else {
    __int128 scale = 1;
    for (std::int64_t e = 0; e < -exponent; ++e) scale *= 10;
    __int128 whole = value / scale;
    const __int128 rest = value % scale;
    if (2 * rest > scale || (2 * rest == scale && whole % 2 == 1)) ++whole;
    value = whole;
  }
  return fromWhole(negative ? -value : value);
}

// The reading rules over bytes in memory: lines end at CR, CR LF or LF; NULs are dropped; the
// first Ctrl-Z ends the data; a line or number item over 32,766 bytes fails.
// Whether the reading rules refuse the file as UTF-16 at its first read: a UTF-16 byte-order
// mark, or four ASCII characters each with a NUL beside it at the start, all in one order.
inline bool modelSavedAsUtf16(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  if (bytes.size() < 8) return false;
  for (const std::size_t nulAt : {std::size_t{0}, std::size_t{1}}) {
    bool all = true;
    for (std::size_t i = 0; i < 4; ++i) {
      const auto text = static_cast<unsigned char>(bytes[2 * i + 1 - nulAt]);
      const bool ascii =
          (text >= 0x20 && text < 0x7F) || text == '\t' || text == '\r' || text == '\n';
      all = all && bytes[2 * i + nulAt] == '\0' && ascii;
    }
    if (all) return true;
  }
  return false;
}

// What the reader's refusal of such a file says, after the file's name.
inline constexpr std::string_view kUtf16Refusal = " is saved as UTF-16";

class ModelReader {
 public:
  explicit ModelReader(std::string_view bytes) : data_(bytes.substr(0, bytes.find('\x1A'))) {}

  bool atEnd() const { return position_ == data_.size(); }

  ModelOutcome readLine() {
    ModelOutcome out;
    if (atEnd()) return failed("input past end");
    std::size_t end = position_;
    while (end < data_.size() && data_[end] != '\r' && data_[end] != '\n') ++end;
    const std::string_view run = data_.substr(position_, end - position_);
    if (run.find('\0') == std::string_view::npos) {
      out.line = run;
    } else {
      for (const char c : run) {
        if (c != '\0') out.line += c;
      }
    }
    if (out.line.size() > kModelMaxLine) return failed("line too long");
    position_ = end;
    takeLineEnd();
    return out;
  }

  // The number item up to the next blank, comma or line end, then one separator after it.
  ModelOutcome readNumber() {
    ModelOutcome out;
    if (atEnd()) return failed("input past end");
    skipBlanks();
    std::string item;
    for (char c; position_ < data_.size() && (c = data_[position_]) != ' ' && c != ',' &&
                 c != '\r' && c != '\n';
         ++position_) {
      if (c == '\0') continue;
      if (item.size() == kModelMaxLine) return failed("line too long");
      item += c;
    }
    skipBlanks();
    if (position_ < data_.size()) {
      const char c = data_[position_];
      if (c == ',' || c == '\n') {
        ++position_;
      } else if (c == '\r' && position_ + 1 < data_.size() && data_[position_ + 1] == '\n') {
        position_ += 2;
      }
    }
    const ModelNumber number = modelNumber(item);
    if (number.overflow) return failed("overflow");
    out.number = number.value;
    return out;
  }

 private:
  static ModelOutcome failed(std::string reason) {
    ModelOutcome out;
    out.failure = std::move(reason);
    return out;
  }

  void takeLineEnd() {
    if (position_ == data_.size()) return;
    const bool cr = data_[position_++] == '\r';
    if (cr && position_ < data_.size() && data_[position_] == '\n') ++position_;
  }

  void skipBlanks() {
    while (position_ < data_.size() && (data_[position_] == ' ' || data_[position_] == '\0')) {
      ++position_;
    }
  }

  std::string_view data_;
  std::size_t position_ = 0;
};

// Text without leading and trailing spaces (byte 20 only).
inline std::string_view modelTrim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace sagmax::fuzz
