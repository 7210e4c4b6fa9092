#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check/check_report.h"
#include "input/config.h"
#include "screens/rip_screen_builder.h"

namespace sagmax {

// Reports the configuration file as a run reads it, line by line, and everything in it that
// would make a run fail or write its screens somewhere unmeant. Gives the configuration when the
// file reads as a run needs it.
std::optional<Config> checkConfig(const std::string& fileName, CheckReport& report);

// The part of checkConfig() after reading: config as readConfig() gave it, and line 6 as
// written, to show a count written in another form.
void checkConfigLines(std::string_view fileName, const Config& config, std::string_view countLine,
                      CheckReport& report);

// Reports the RIP header by the run's own guard: whether it can be read, and its length against
// the one this build expects.
void checkHeader(const RipScreenBuilder& rip, CheckReport& report);

}  // namespace sagmax
