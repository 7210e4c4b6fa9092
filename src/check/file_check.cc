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

// One walk of the entry file through the run's own reader and entry rule, and on past each
// Ctrl-Z: the lines there no run reads, and the check says what they hide. A line the reader
// cannot read ends the walk, as it ends every run.
void walkEntryFile(const std::string& fileName, EntryWalk& walk, EntryScan& scan) {
  try {
    walk.walk(fileName, scan, true);
  } catch (const Failure& failure) {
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
    // The file went away between the passes.
    scan.stopAt(failure);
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
  const std::optional<std::int16_t> entryCount = checkConfig(files.config, report);
  checkHeader(files.header, files.expectedHeaderLength, report);
  checkBodyFile(report);
  checkEntryFile(files.entries, entryCount, report);
  checkLeftovers(files.config, files.entries, report);
  report.finish();
}

}  // namespace sagmax
