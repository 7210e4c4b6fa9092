#include "import/entry_count_line.h"

#include "platform/failure.h"
#include "text/text_bytes.h"

namespace sagmax {
namespace {

constexpr int kCountLine = 6;

}  // namespace

std::string withEntryCount(std::string_view config, int count) {
  const std::size_t end = std::min(config.find(kCtrlZ), config.size());
  std::size_t at = 0;
  for (int line = 1; line < kCountLine; ++line) {
    while (at < end && config[at] != kCr && config[at] != kLf) ++at;
    if (at == end) throw Failure("sagmax.cfg has no line 6 for the entry count");
    at += (config[at] == kCr && at + 1 < end && config[at + 1] == kLf) ? 2 : 1;
  }
  if (at == end) throw Failure("sagmax.cfg has no line 6 for the entry count");
  // The number item as a run reads it: after spaces (and dropped NULs), up to a space, a comma
  // or the line's end.
  while (at < end && (config[at] == ' ' || config[at] == kNul)) ++at;
  std::size_t itemEnd = at;
  while (itemEnd < end && config[itemEnd] != ' ' && config[itemEnd] != ',' &&
         config[itemEnd] != kCr && config[itemEnd] != kLf) {
    ++itemEnd;
  }
  std::string updated(config.substr(0, at));
  updated += std::to_string(count);
  updated += config.substr(itemEnd);
  return updated;
}

}  // namespace sagmax
