#pragma once

#include "check/check_report.h"

namespace sagmax {

// Reports what a run will meet at the temporary body file's name, ripscrn.dat in the current
// folder, by the run's own guard: something there that a run refuses, or a folder in which a
// run cannot make or remove the file. Says nothing when all is as a run needs it.
void checkBodyFile(CheckReport& report);

}  // namespace sagmax
