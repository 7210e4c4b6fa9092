/*
 * Recovers what an operator meant from a line's text or its neighbouring line ends, giving an
 * empty result when nothing fits.
 */
#include "check/written_lines.h"

#include <algorithm>

#include "text/number_item.h"
#include "text/trim.h"

namespace sagmax {

std::optional<long> seemingKeyNumber(std::string_view line) {
  std::string_view text = trim(line);
  if (text.size() < 2 || text.back() != ':') return std::nullopt;
  while (!text.empty() && text.back() == ':') text.remove_suffix(1);
  // The blank before the colons is trimmed only now: "-17 ::" becomes "-17 ", then "-17", and
  // gives -17.
  text = trimRight(text);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  const std::optional<long> number = digitsValue(text, 99999);
  if (!number) return std::nullopt;
  return negative ? -*number : *number;
}

const char* splitLineEnd(LineEnd before, LineEnd after) {
  if (before == LineEnd::kCr && after == LineEnd::kCrLf) return "CR CR LF";
  // A CR right before an LF would have made CR LF, so NUL bytes stood between them.
  if (before == LineEnd::kCr && after == LineEnd::kLf) return "CR NUL LF";
  if (before == LineEnd::kLf && after == LineEnd::kCr) return "LF CR";
  if (before == LineEnd::kLf && after == LineEnd::kCrLf) return "LF CR LF";
  // Pairs of the same end, such as LF and LF, come here, as does CR LF before any end.
  return nullptr;
}

}  // namespace sagmax
