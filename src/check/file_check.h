#pragma once

#include <string>

#include "check/check_report.h"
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

// sagmax --check: reads the configuration, the RIP header and the entry file as a run would,
// writes nothing, and reports each file in that order, ending with the counts of errors and
// warnings.
void checkFiles(CheckReport& report, const CheckedFiles& files = {});

}  // namespace sagmax
