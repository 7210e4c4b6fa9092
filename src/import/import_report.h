#pragma once

#include <string>

#include "import/import_plan.h"

namespace sagmax {

// The report of sagmax --import, line by line with LF ends: the notes on the sources, with
// verbose what happened to every quote not added, the outcome (lines of its own, each with its
// LF), and last one line of counts, such as
// "sagmax --import: 12 read, 9 added (82 to 90), 2 skipped (1 empty, 1 too long for three
// lines), 1 already present".
std::string importReport(const ImportPlan& plan, bool verbose, const std::string& outcome);

}  // namespace sagmax
