#include "import/entry_count_line.h"

#include "input/config.h"
#include "platform/failure.h"
#include "text/line_reader.h"

namespace sagmax {
namespace {

constexpr int kCountLine = 6;

}  // namespace

std::string withEntryCount(std::string_view config, int count) {
  // The run's own reader finds line 6 and the number item on it, so the lines are counted, and
  // the item found, exactly as a run reads them.
  TextLineReader reader(config, kConfigFileName);
  const auto noLine6 = [] {
    return Failure(std::string(kConfigFileName) + " has no line 6 for the entry count");
  };
  std::string line;
  for (int read = 1; read < kCountLine; ++read) {
    if (reader.atEnd()) throw noLine6();
    reader.readLine(line);
  }
  if (reader.atEnd()) throw noLine6();
  NumberPlace item;
  reader.readNumber(&item);
  std::string updated(config.substr(0, item.begin));
  updated += std::to_string(count);
  updated += config.substr(item.end);
  return updated;
}

}  // namespace sagmax
