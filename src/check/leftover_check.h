#pragma once

#include <string>

#include "check/check_report.h"

namespace sagmax {

// Reports a temporary file that an import cut short left beside the configuration or the
// entry file (the name with kReplacementSuffix added), with the mend: import again, or remove
// it. Runs never read it, so it is a warning.
void checkLeftovers(const std::string& configName, const std::string& entriesName,
                    CheckReport& report);

}  // namespace sagmax
