#include "check/file_check.h"

#include <optional>
#include <string>

#include "check/body_file_check.h"
#include "check/config_check.h"
#include "check/entry_scan.h"
#include "check/leftover_check.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "text/line_reader.h"

namespace sagmax {
namespace {

// One pass of the entry file through the run's own reader, opened as the run opens it, and on
// past each Ctrl-Z: the lines there no run reads, and the check says what they hide.
void readEntryLines(const std::string& fileName, EntryScan& scan) {
  TextLineReader reader(openReadShared(fileName));
  // One line buffer for the whole file, as in the run.
  std::string line;
  try {
    while (!reader.atEnd()) {
      reader.readLine(line);
      scan.addLine(line, reader.lastLineEnd());
    }
  } catch (const Failure& failure) {
    scan.stopAt(failure);
    return;
  }
  try {
    while (reader.passCtrlZ()) {
      while (!reader.atEnd()) {
        reader.readLine(line);
        scan.addHiddenLine(line, reader.lastLineEnd());
      }
    }
  } catch (const Failure&) {
    // What follows a Ctrl-Z is only read to be described; a line there too long to read is
    // nothing a run ever meets.
  }
  reader.close();
}

}  // namespace

void scanEntryFile(const std::string& fileName, EntryScan& scan) {
  try {
    readEntryLines(fileName, scan);
    scan.startReport();
    readEntryLines(fileName, scan);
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
  RipScreenBuilder rip;
  rip.headerName = files.header;
  rip.expectedHeaderLength = files.expectedHeaderLength;
  checkHeader(rip, report);
  checkBodyFile(report);
  checkEntryFile(files.entries, entryCount, report);
  checkLeftovers(files.config, files.entries, report);
  report.finish();
}

}  // namespace sagmax
