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
  // Held just past the range, so no run of digits can wrap.
  const std::optional<long> value = digitsValue(digits, kLargestNumber + 2L);
  if (!value) return std::nullopt;
  const int number = static_cast<int>(negative ? -*value : *value);
  if (number < kSmallestNumber || number > kLargestNumber) return std::nullopt;
  // The picker's own key text decides, so "017:" or "-0:" is no key of any number.
  if (!readsAsKey(line, entryKey(static_cast<float>(number)))) return std::nullopt;
  return number;
}

}  // namespace sagmax
