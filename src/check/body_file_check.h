#pragma once

#include "check/check_report.h"

namespace sagmax {

// Reports what a run will meet at the body file's name, ripscrn.dat in the current folder, by
// the run's own guard: something there that a run refuses, or a leftover that a run removes
// (and cannot, in a folder that is not writable). Says nothing when nothing is there.
void checkBodyFile(CheckReport& report);

}  // namespace sagmax
