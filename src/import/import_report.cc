/*
 * Turns a finished ImportPlan into the text the operator reads, without changing the plan or
 * printing anything. The line of counts is built apart and goes last, after notes, details and
 * outcome.
 */
#include "import/import_report.h"

namespace sagmax {
namespace {

std::string countsLine(const ImportPlan& plan) {
  std::string line = "sagmax --import: " + std::to_string(plan.read) + " read, " +
                     std::to_string(plan.added.size()) + " added";
  if (plan.added.size() == 1) {
    line += " (" + std::to_string(plan.added.front().number) + ")";
  } else if (!plan.added.empty()) {
    // planImport numbers added entries one after another, so the first and last give the whole
    // range: three from 82 show as (82 to 84).
    line += " (" + std::to_string(plan.added.front().number) + " to " +
            std::to_string(plan.added.back().number) + ")";
  }
  std::size_t skipped = 0;
  std::string reasons;
  for (std::size_t reason = 0; reason < kSkipReasons; ++reason) {
    if (plan.skipped[reason] == 0) continue;
    // Summed before the branch below, so quotes lacking a form enter the total once; plan.lacking
    // only splits that same count by name.
    skipped += plan.skipped[reason];
    if (static_cast<SkipReason>(reason) == SkipReason::kLacksForm) {
      // Counted by script, so the report says which code page would take them.
      for (const auto& [name, count] : plan.lacking) {
        if (!reasons.empty()) reasons += ", ";
        reasons += std::to_string(count) + " " + name;
      }
      continue;
    }
    if (!reasons.empty()) reasons += ", ";
    reasons += std::to_string(plan.skipped[reason]) + " " +
               skipReasonText(static_cast<SkipReason>(reason));
  }
  line += ", " + std::to_string(skipped) + " skipped";
  if (!reasons.empty()) line += " (" + reasons + ")";
  line += ", " + std::to_string(plan.alreadyPresent) + " already present";
  return line;
}

}  // namespace

std::string importReport(const ImportPlan& plan, bool verbose, const std::string& outcome) {
  std::string report;
  for (const std::string& note : plan.notes) report += note + "\n";
  if (verbose) {
    for (const std::string& detail : plan.details) report += detail + "\n";
  }
  // The outcome brings its own LFs, so an empty one leaves no blank line.
  report += outcome;
  report += countsLine(plan) + "\n";
  return report;
}

}  // namespace sagmax
