#include "check/file_check.h"

#include <optional>
#include <string>

#include "check/body_file_check.h"
#include "check/config_check.h"
#include "check/entry_scan.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "text/line_reader.h"

namespace sagmax {
namespace {

// Feeds the entry file to the scan through the run's own reader, opened as the run opens it.
void scanEntries(const std::string& fileName, std::optional<std::int16_t> entryCount,
                 CheckReport& report) {
  std::optional<TextLineReader> reader;
  try {
    reader.emplace(openReadShared(fileName));
  } catch (const Failure& failure) {
    report.error({fileName}, std::string(failure.what()) + "; every run fails");
    return;
  }
  EntryScan scan(fileName, entryCount, report);
  try {
    // One line buffer for the whole file, as in the run.
    std::string line;
    while (!reader->atEnd()) {
      reader->readLine(line);
      scan.addLine(line);
    }
    reader->close();
  } catch (const Failure& failure) {
    scan.stopAt(failure);
  }
  scan.finish();
}

}  // namespace

void checkFiles(CheckReport& report, const CheckedFiles& files) {
  const std::optional<std::int16_t> entryCount = checkConfig(files.config, report);
  checkHeader(files.header, files.expectedHeaderLength, report);
  checkBodyFile(report);
  scanEntries(files.entries, entryCount, report);
  report.finish();
}

}  // namespace sagmax
