#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "check/check_report.h"
#include "check/entry_scan.h"
#include "input/config.h"
#include "input/entry_file.h"
#include "screens/rip_screen_builder.h"

namespace sagmax {

// The files a check reads: by default the ones a run reads from the current directory.
struct CheckedFiles {
  std::string config = kConfigFileName;
  std::string header = RipScreenBuilder{}.headerName;
  std::string entries = kEntryFileName;
  std::int64_t expectedHeaderLength = kExpectedHeaderLength;
};

// Gives the scan the entry file twice, as the run's reader reads it and then on past a
// Ctrl-Z, and finishes it.
void scanEntryFile(const std::string& fileName, EntryScan& scan);

// Checks the entry file for the entry count on line 6 of the configuration, when it could be
// read: every number a run can pick, and what a run that picks it shows.
void checkEntryFile(const std::string& fileName, std::optional<std::int16_t> entryCount,
                    CheckReport& report);

// sagmax --check: reads the configuration, the RIP header and the entry file as a run would,
// writes nothing, and reports each file in that order, ending with the counts of errors and
// warnings.
void checkFiles(CheckReport& report, const CheckedFiles& files = {});

}  // namespace sagmax
