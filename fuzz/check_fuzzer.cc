// Checks the input as an entry file, as sagmax --check does, and holds the check to the plain
// model of the lookup for every number a run can pick: which entry a run shows, when it fails,
// and that the check stays silent about no pick that fails. The report must come in line
// order, with the findings about the file as a whole and the summary last.
//
// Input layout: byte 0 picks the entry count, (byte % 12) - 3, so -3 to 8; the rest is the
// file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_report.h"
#include "check/entry_scan.h"
#include "check/file_check.h"
#include "fuzz_support.h"
#include "input/entry.h"
#include "input/pick_range.h"
#include "model_reader.h"

namespace {

using namespace sagmax;
using namespace sagmax::fuzz;

struct ModelLines {
  std::vector<std::string> lines;
  std::string failure;
};

// Every line of the file as the model reads it, up to a failure.
ModelLines modelLines(std::string_view contents) {
  ModelReader reader(contents);
  ModelLines out;
  while (!reader.atEnd()) {
    ModelOutcome line = reader.readLine();
    if (!line.failure.empty()) {
      out.failure = line.failure;
      break;
    }
    out.lines.push_back(std::move(line.line));
  }
  return out;
}

// The lookup for key over the model's lines: the line number of the last matching key line
// (0 for none), or -1 when the file ends inside that entry.
long modelShownLine(const std::vector<std::string>& lines, std::string_view key) {
  long shown = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (modelTrim(lines[i]) != key) continue;
    if (i + 4 >= lines.size()) return -1;
    shown = static_cast<long>(i + 1);
    i += 4;
  }
  return shown;
}

// The line number of a report line about the entry file, 0 for one about the file as a whole,
// -1 for any other line.
long reportLineNumber(std::string_view line) {
  constexpr std::string_view kFile = "sagmax.dat:";
  if (line.substr(0, kFile.size()) != kFile) return -1;
  line.remove_prefix(kFile.size());
  if (line.empty() || line.front() < '0' || line.front() > '9') return 0;
  long number = 0;
  for (; !line.empty() && line.front() >= '0' && line.front() <= '9'; line.remove_prefix(1)) {
    number = number * 10 + (line.front() - '0');
  }
  return number;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto entryCount = static_cast<std::int16_t>(static_cast<int>(data[0] % 12) - 3);
  const std::string_view contents(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string& path = scratchFile().write(contents);

  std::vector<std::string> said;
  CheckReport report([&](std::string_view line) { said.emplace_back(line); });
  EntryScan scan("sagmax.dat", entryCount, report);
  scanEntryFile(path, scan);

  long last = 1;
  bool wholeFile = false;
  for (const std::string& line : said) {
    const long number = reportLineNumber(line);
    if (number < 0) continue;
    if (number == 0) {
      wholeFile = true;
      continue;
    }
    FUZZ_CHECK(!wholeFile, "a finding at a line after the findings about the whole file",
               shown(line));
    FUZZ_CHECK(number >= last, "a finding out of line order", shown(line));
    last = number;
  }

  const ModelLines model = modelLines(contents);
  // A line the reader cannot read fails every run, and so does a file saved as UTF-16; the
  // check must say so, for every pick.
  if (!model.failure.empty() || modelSavedAsUtf16(contents)) {
    const PickRange range = pickRange(entryCount);
    for (int number = range.lowest; number <= range.highest; ++number) {
      FUZZ_CHECK(scan.namesError(number), "an unreadable line, and a pick with no error",
                 "pick " + std::to_string(number));
    }
    return 0;
  }
  const PickRange range = pickRange(entryCount);
  for (int number = range.lowest - 2; number <= range.highest + 2; ++number) {
    const std::string key = std::to_string(number) + ":";
    const long shownLine = modelShownLine(model.lines, key);
    const std::string about = "pick " + std::to_string(number);
    FUZZ_CHECK(scan.failsAtEnd(number) == (shownLine < 0),
               "the check and the model differ on whether a run fails", about);
    if (shownLine >= 0) {
      FUZZ_CHECK(scan.shownKeyLine(number) == static_cast<std::uint64_t>(shownLine),
                 "the check and the model differ on the entry a run shows",
                 about + ": check " + std::to_string(scan.shownKeyLine(number)) + ", model " +
                     std::to_string(shownLine));
    }
    if (!range.holds(number)) continue;
    // Silence about a pick promises a run that ends well and shows an entry.
    if (shownLine <= 0) {
      FUZZ_CHECK(scan.namesError(number), "a pick that fails or shows a blank box, and no error",
                 about);
    }
  }
  return 0;
}
