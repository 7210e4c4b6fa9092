#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "input/file_names.h"
#include "platform/failure.h"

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

// One reading of the configuration file, which says where it stopped when it failed.
struct ConfigReading {
  Config config;
  // Why a run cannot read the file; nothing when it reads it whole.
  std::optional<Failure> failure;
  // The line the failure is on; 0 when the file did not open.
  std::uint64_t failedLine = 0;
  // How many lines the file was seen to have, up to six: fewer than six when it ends early.
  std::uint64_t linesFound = 0;
};

// Reads the configuration file: five whole lines, then the entry count from the sixth.
ConfigReading readConfigFile(const std::string& fileName = kConfigFileName);

// The configuration, read as above; fails where that reading fails.
Config readConfig(const std::string& fileName = kConfigFileName);

}  // namespace sagmax
