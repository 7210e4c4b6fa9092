#include "input/key_line.h"

#include "input/entry_picker.h"
#include "text/number_item.h"
#include "text/trim.h"

namespace sagmax {

bool readsAsKey(std::string_view line, std::string_view key) { return trim(line) == key; }

std::optional<int> keyLineNumber(std::string_view line) {
  const std::string_view text = trim(line);
  if (text.empty() || text.back() != ':') return std::nullopt;
  std::string_view digits = text.substr(0, text.size() - 1);
  const bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  // Five digits hold every 16-bit number.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  int number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (negative) number = -number;
  if (number < kSmallestNumber || number > kLargestNumber) return std::nullopt;
  // The picker's own key text decides, so "017:" or "-0:" is no key of any number.
  if (!readsAsKey(line, entryKey(static_cast<float>(number)))) return std::nullopt;
  return number;
}

}  // namespace sagmax
