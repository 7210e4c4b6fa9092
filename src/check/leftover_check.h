#pragma once

#include <string>

#include "check/check_report.h"

namespace sagmax {

// Reports each temporary file (a name ending in kReplacementSuffix) in the folders of the
// configuration and the entry file, which a run or an import that was killed left, with the
// mend: import again, and remove it. Runs never read it, so it is a warning.
void checkLeftovers(const std::string& configName, const std::string& entriesName,
                    CheckReport& report);

}  // namespace sagmax
