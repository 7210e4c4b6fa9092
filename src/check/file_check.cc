#include "check/file_check.h"

#include <optional>
#include <string>

#include "check/body_file_check.h"
#include "check/config_check.h"
#include "check/entry_scan.h"
#include "check/leftover_check.h"
#include "input/entry_walk.h"
#include "platform/failure.h"
#include "platform/file.h"

namespace sagmax {
namespace {

// A failure of the reading rules (a line too long, say), which a run meets at that line, as
// against the system failing to give the file at all.
bool isReadingRule(const Failure& failure) { return failure.cause() != FailureCause::kOther; }

// One walk of the entry file through the run's own reader and entry rule, and on past each
// Ctrl-Z: the lines there no run reads, and the check says what they hide. A line the reader
// cannot read ends the walk, as it ends every run.
void walkEntryFile(const std::string& fileName, EntryWalk& walk, EntryScan& scan) {
  try {
    walk.walk(fileName, scan, true);
  } catch (const Failure& failure) {
    if (!isReadingRule(failure)) throw;
    scan.stopAt(failure);
  }
}

}  // namespace

void scanEntryFile(const std::string& fileName, EntryScan& scan) {
  try {
    {
      EntryWalk first;
      walkEntryFile(fileName, first, scan);
      scan.startReport(first);
    }
    EntryWalk second;
    walkEntryFile(fileName, second, scan);
  } catch (const Failure& failure) {
    // The system failed to give the file in one of the passes (or it went away between them):
    // what was read says nothing of what was not.
    scan.failRead(failure);
  }
  scan.finish();
}

void checkEntryFile(const std::string& fileName, std::optional<std::int16_t> entryCount,
                    CheckReport& report) {
  try {
    openReadShared(fileName).close();
  } catch (const Failure& failure) {
    report.error({fileName}, std::string(failure.what()) + "; every run fails");
    return;
  }
  EntryScan scan(fileName, entryCount, report);
  scanEntryFile(fileName, scan);
}

void checkFiles(CheckReport& report, const CheckedFiles& files) {
  const std::optional<Config> config = checkConfig(files.config, report);
  const std::optional<std::int16_t> entryCount =
      config ? std::optional<std::int16_t>(config->entryCount) : std::nullopt;
  RipScreenBuilder rip;
  rip.headerName = files.header;
  rip.expectedHeaderLength = files.expectedHeaderLength;
  checkHeader(rip, report);
  // A look at a file that the system fails is an error, never taken for what stands there.
  try {
    checkBodyFile(report);
  } catch (const Failure& failure) {
    report.error({rip.bodyName}, std::string(failure.what()) + "; every run fails");
  }
  checkEntryFile(files.entries, entryCount, report);
  try {
    checkLeftovers(files.config, files.entries, config, report);
  } catch (const Failure& failure) {
    report.error({files.entries}, std::string(failure.what()) +
                                      "; a leftover of a cut-short import cannot be looked for");
  }
  report.finish();
}

}  // namespace sagmax
