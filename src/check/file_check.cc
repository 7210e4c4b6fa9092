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

// A failure of the reading rules (a line too long, say), which a run meets at that line, as
// against the system failing to give the file at all.
bool isReadingRule(const Failure& failure) { return failure.cause() != FailureCause::kOther; }

// One pass of the entry file through the run's own reader, opened as the run opens it, and on
// past each Ctrl-Z: the lines there no run reads, and the check says what they hide. A failure
// of the system's, from the open to the close, goes to the caller.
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
    if (!isReadingRule(failure)) throw;
    scan.stopAt(failure);
    reader.close();
    return;
  }
  try {
    while (reader.passCtrlZ()) {
      while (!reader.atEnd()) {
        reader.readLine(line);
        scan.addHiddenLine(line, reader.lastLineEnd());
      }
    }
  } catch (const Failure& failure) {
    // What follows a Ctrl-Z is only read to be described; a line there too long to read is
    // nothing a run ever meets. A read that fails there is no such line.
    if (!isReadingRule(failure)) throw;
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
  const std::optional<std::int16_t> entryCount = checkConfig(files.config, report);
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
    checkLeftovers(files.config, files.entries, report);
  } catch (const Failure& failure) {
    report.error({files.entries}, std::string(failure.what()) +
                                      "; a leftover of a cut-short import cannot be looked for");
  }
  report.finish();
}

}  // namespace sagmax
