#include "input/config.h"

#include <string>

#include "platform/file.h"
#include "text/line_reader.h"

namespace sagmax {

Config readConfig(const std::string& fileName) {
  TextLineReader reader(openRead(fileName));
  Config config;
  // The meaning of each line is its position; a missing line fails in the reader.
  reader.readLine(config.systemName);
  reader.readLine(config.reservedLine);
  reader.readLine(config.monoPath);
  reader.readLine(config.ansiPath);
  reader.readLine(config.ripCopyTail);
  config.entryCount = reader.readNumber();
  reader.close();
  return config;
}

}  // namespace sagmax
