#pragma once

#include <optional>
#include <string>

#include "check/check_report.h"
#include "input/config.h"

namespace sagmax {

// Reports each temporary file (a regular file whose name ends in kReplacementSuffix) in the
// folders where a run or an import makes them: those of the configuration and the entry file,
// and that of each file a run replaces for a screen (beside the file a link leads to). A run
// or an import that was killed left it; the mend is to import again, and remove it. Runs never
// read it, so it is a warning; a folder that cannot be listed is an error.
// The screens' folders come from config, as the check read it; none when it could not.
void checkLeftovers(const std::string& configName, const std::string& entriesName,
                    const std::optional<Config>& config, CheckReport& report);

}  // namespace sagmax
