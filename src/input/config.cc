#include "input/config.h"

#include <string>

#include "platform/file.h"
#include "text/line_reader.h"

namespace sagmax {

ConfigReading readConfigFile(const std::string& fileName) {
  ConfigReading reading;
  Config& config = reading.config;
  try {
    TextLineReader reader(openRead(fileName));
    // The meaning of each line is its position; a missing line fails in the reader.
    for (std::string* line : {&config.systemName, &config.reservedLine, &config.monoPath,
                              &config.ansiPath, &config.ripCopyTail}) {
      reading.failedLine = reading.linesFound + 1;
      reader.readLine(*line);
      reading.linesFound = reading.failedLine;
    }
    reading.failedLine = 6;
    if (!reader.atEnd()) reading.linesFound = 6;
    config.entryCount = reader.readNumber();
    reader.close();
  } catch (const Failure& failure) {
    // The failure of the reading is its verdict; a break goes on past it.
    reading.failure = failure;
    return reading;
  }
  reading.failedLine = 0;
  return reading;
}

Config readConfig(const std::string& fileName) {
  ConfigReading reading = readConfigFile(fileName);
  throwIf(reading.failure);
  return reading.config;
}

}  // namespace sagmax
