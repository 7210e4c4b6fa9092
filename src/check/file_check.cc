#include "check/file_check.h"

#include <optional>
#include <string>

#include "check/config_check.h"
#include "check/entry_scan.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "text/line_reader.h"

namespace sagmax {
namespace {

// The lines after a Ctrl-Z at offset, which no run reads: read on from the byte after it with
// a reader of their own, Ctrl-Z after Ctrl-Z, so the check can say what they hide.
void readHiddenLines(const std::string& fileName, std::int64_t offset, EntryScan& scan) {
  while (offset >= 0) {
    File file = openReadShared(fileName);
    // The reader reads from where the file stands, so the bytes up to the Ctrl-Z are passed by.
    char skipped[4096];
    for (std::int64_t left = offset + 1; left > 0;) {
      const std::size_t got = file.read(
          skipped, static_cast<std::size_t>(std::min<std::int64_t>(left, sizeof skipped)));
      if (got == 0) return;
      left -= static_cast<std::int64_t>(got);
    }
    TextLineReader reader(std::move(file));
    std::string line;
    while (!reader.atEnd()) {
      reader.readLine(line);
      scan.addHiddenLine(line, reader.lastLineEnd());
    }
    const std::int64_t next = reader.ctrlZOffset();
    reader.close();
    offset = next < 0 ? -1 : offset + 1 + next;
  }
}

// One pass of the entry file through the run's own reader, opened as the run opens it, and on
// past a Ctrl-Z.
void readEntryLines(const std::string& fileName, EntryScan& scan) {
  TextLineReader reader(openReadShared(fileName));
  std::int64_t ctrlZ = -1;
  try {
    // One line buffer for the whole file, as in the run.
    std::string line;
    while (!reader.atEnd()) {
      reader.readLine(line);
      scan.addLine(line, reader.lastLineEnd());
    }
    ctrlZ = reader.ctrlZOffset();
    reader.close();
  } catch (const Failure& failure) {
    scan.stopAt(failure);
    return;
  }
  try {
    readHiddenLines(fileName, ctrlZ, scan);
  } catch (const Failure&) {
    // What follows a Ctrl-Z is only read to be described; a line there too long to read is
    // nothing a run ever meets.
  }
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
  checkHeader(files.header, files.expectedHeaderLength, report);
  checkEntryFile(files.entries, entryCount, report);
  report.finish();
}

}  // namespace sagmax
