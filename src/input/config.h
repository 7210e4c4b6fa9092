#pragma once

#include <cstdint>
#include <string>

#include "input/file_names.h"

namespace sagmax {

// The six lines of the configuration file, by position; the five texts are kept exactly as read.
struct Config {
  // The name shown in the headings of the MONO and ANSI screens.
  std::string systemName;
  // Read and not used; the line only keeps the later lines in place.
  std::string reservedLine;
  // Path of the MONO screen file.
  std::string monoPath;
  // Path of the ANSI screen file.
  std::string ansiPath;
  // Appended unchanged to the copy command that joins the RIP screen.
  std::string ripCopyTail;
  // How many entries the entry file holds; the pick draws from 1 to this number.
  std::int16_t entryCount = 0;
};

// Reads the configuration file: five whole lines, then the entry count from the sixth.
Config readConfig(const std::string& fileName = kConfigFileName);

}  // namespace sagmax
