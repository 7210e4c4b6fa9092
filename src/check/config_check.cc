#include "check/config_check.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "check/screen_target.h"
#include "check/utf8_text.h"
#include "input/entry_file.h"
#include "input/entry_picker.h"
#include "input/pick_range.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "platform/file_identity.h"
#include "platform/path.h"
#include "screens/rip_screen_builder.h"
#include "screens/screen_destinations.h"
#include "screens/screen_set.h"
#include "text/line_reader.h"
#include "text/trim.h"

namespace sagmax {
namespace {

constexpr std::size_t kConfigLines = 6;

std::string targetProblem(ScreenTarget target, const std::string& path,
                          const FileIdentity& identity) {
  const std::string folder = quotedText(screenFolder(path, identity));
  switch (target) {
    case ScreenTarget::kWritable:
      break;
    case ScreenTarget::kFolderMissing:
      return "the folder " + folder + " does not exist";
    case ScreenTarget::kFolderNotAFolder:
      return folder + " is not a folder";
    case ScreenTarget::kFolderNotWritable:
      return "the folder " + folder + " is not writable";
    case ScreenTarget::kIsAFolder:
      return quotedText(path) + " is a folder, not a file";
    case ScreenTarget::kFileNotWritable:
      return "the file " + quotedText(path) + " exists and is not writable";
    case ScreenTarget::kUnreachable:
      return "the system cannot open " + quotedText(path) + " (" + identity.reason + ")";
    case ScreenTarget::kNamedPipe:
      break;
  }
  return {};
}

// A guard's verdict as a finding: the run's cause, and that every run fails on it.
void reportRunFailure(Place place, const std::string& said, const Failure& failure,
                      CheckReport& report) {
  report.say(place, said);
  report.error(place, std::string(failure.what()) + "; every run fails before writing a screen");
}

// Reports one screen's path: where it goes and whether a run can write it there, by the run's
// own guards. intro is what the report line says before the path's folder.
void checkScreenPath(Place place, const ScreenLine& line, const FileIdentity& identity,
                     const OwnFiles& own, const std::string& intro, CheckReport& report) {
  const std::string what = line.screen;
  if (const std::optional<Failure> failure = screenLineFailure(line, identity, own)) {
    reportRunFailure(place, intro, *failure, report);
    return;
  }
  const ScreenTarget target = probeScreenTarget(line.path, identity);
  const std::string folder = quotedText(screenFolder(line.path, identity));
  const std::string through = identity.link ? ", through a link that a run follows" : "";
  // Whether a run can put the screen there is the run's own verdict; the look at the path
  // and its folder only words it.
  if (const std::optional<Failure> failure = stagingFailure(line.path, identity)) {
    std::string problem = targetProblem(target, line.path, identity);
    if (problem.empty()) {
      // On Windows, say, a file that another program holds open without letting others write.
      problem = "the system refuses to open " + quotedText(line.path) + " for writing (" +
                failure->reason() + ")";
    }
    report.say(place, intro);
    report.error(place, problem + "; every run fails writing the " + what);
    return;
  }
  if (target != ScreenTarget::kNamedPipe) {
    // A file with more than one name is written where it stands, so its folder plays no part.
    const bool inPlace = identity.regular && writtenInPlace(identity);
    // A name Windows keeps for a device is that device in every folder, "\\.\" included.
    const std::string device = reservedDeviceOf(line.path);
    if (!device.empty()) {
      report.say(place, intro + ", the device " + device +
                            (device == "NUL" ? ", the null device" : "") +
                            ", which a run writes to");
    } else {
      report.say(place,
                 intro + through +
                     (inPlace ? ", a file that exists and is writable"
                              : ", in the folder " + folder + ", which exists and is writable"));
    }
    if (const std::string warning = deviceWarning(line.path, what); !warning.empty()) {
      report.warning(place, warning);
    }
    if (identity.regular && isOpenElsewhere(line.path)) {
      report.warning(place, quotedText(line.path) +
                                " is open in another program right now: a run may not be able "
                                "to replace it, and then leaves all three screens as they were");
    }
    if (inPlace) {
      report.warning(place, quotedText(line.path) +
                                " has more than one name (a hard link), so a run writes it in "
                                "place, and a caller may read it half-written");
    }
    return;
  }
  report.say(place, intro);
  report.warning(place, quotedText(line.path) + " is a named pipe: a run fails writing the " +
                            what + " at once unless something reads it");
}

// Windows drops the spaces and dots at the end of a file's name, so the run writes a file by
// another name than the line gives.
void checkDroppedEnd(Place place, const std::string& what, const std::string& path,
                     CheckReport& report) {
  if (takenAsWritten(path)) return;
  const std::string last = lastNameOf(path);
  const std::string stored = storedName(last);
  if (stored == last || stored.empty()) return;
  report.warning(place, "the " + what +
                            "'s name ends with a space or a dot, which the system "
                            "drops: a run writes " +
                            quotedText(path.substr(0, path.size() - last.size()) + stored));
}

void checkSpaces(Place place, const std::string& what, const std::string& path,
                 CheckReport& report) {
  // Where the system drops spaces at the end of a name (Windows), they do no harm there.
  const std::string kept = takenAsWritten(path) ? path : storedName(path);
  const bool begins = trimLeft(path) != path;
  const bool ends = trim(kept) != trimLeft(kept);
  if (begins || ends) {
    report.warning(place, "the " + what + "'s path " + (begins ? "begins" : "ends") +
                              " with a space, which is part of the file's name");
  }
  checkDroppedEnd(place, what, path, report);
}

// The screen lines a run guards, each with what its path leads to, asked once.
struct ScreenTargets {
  OwnFiles own;
  std::vector<ScreenLine> lines;
  std::vector<FileIdentity> identities;

  const ScreenLine* line(int number) const {
    for (const ScreenLine& each : lines) {
      if (each.line == number) return &each;
    }
    return nullptr;
  }
  const FileIdentity& identity(const ScreenLine& of) const {
    return identities[static_cast<std::size_t>(&of - lines.data())];
  }
};

ScreenTargets screenTargets(const Config& config) {
  ScreenTargets targets{identifyOwnFiles(RipScreenBuilder{}), screenLines(config), {}};
  for (const ScreenLine& line : targets.lines) {
    targets.identities.push_back(line.path.empty() ? FileIdentity{} : identifyPath(line.path));
  }
  return targets;
}

void checkLine(Place place, const ScreenTargets& targets, int number, const std::string& intro,
               CheckReport& report) {
  const ScreenLine& line = *targets.line(number);
  checkScreenPath(place, line, targets.identity(line), targets.own, intro, report);
}

// Line 5 by the run's guards in the run's order: the RIP destination's own line first, then
// the join.
void checkCopyTail(Place place, const Config& config, const ScreenTargets& targets,
                   CheckReport& report) {
  const std::string said = "RIP copy tail " + quotedText(config.ripCopyTail);
  const std::string intro =
      said + ": RIP screen " + quotedText(copyDestination(config.ripCopyTail));
  const ScreenLine* line = targets.line(5);
  if (line != nullptr) {
    if (const std::optional<Failure> failure =
            screenLineFailure(*line, targets.identity(*line), targets.own)) {
      reportRunFailure(place, intro, *failure, report);
      return;
    }
  }
  if (const std::optional<Failure> failure = RipScreenBuilder{}.joinFailure(config)) {
    reportRunFailure(place, said, *failure, report);
    return;
  }
  checkLine(place, targets, 5, intro, report);
}

// Two screens at one file: the later one written replaces the earlier, so one kind of caller
// gets the other's screen. A run allows it, but it is seldom meant; a device (the null device,
// where unused screens go) takes every screen, as a run writes it.
void checkSharedPaths(std::string_view fileName, const ScreenTargets& targets,
                      CheckReport& report) {
  const std::vector<ScreenLine>& lines = targets.lines;
  // Each screen that is lost, against the last screen written over it, in line order of that.
  std::vector<std::pair<std::size_t, std::size_t>> lost;
  for (std::size_t earlier = 0; earlier < lines.size(); ++earlier) {
    const FileIdentity& target = targets.identities[earlier];
    if (lines[earlier].path.empty() || takesEveryScreen(target)) continue;
    for (std::size_t later = lines.size() - 1; later > earlier; --later) {
      if (lines[later].path.empty() || !sameFile(target, targets.identities[later])) continue;
      lost.emplace_back(later, earlier);
      break;
    }
  }
  std::sort(lost.begin(), lost.end());
  for (const auto& [later, earlier] : lost) {
    const std::string first = lines[earlier].screen;
    const std::string second = lines[later].screen;
    const std::string callers = first.substr(0, first.find(' '));
    report.error({fileName, static_cast<std::uint64_t>(lines[later].line)},
                 "the " + second + " goes to the same file as the " + first + " on line " +
                     std::to_string(lines[earlier].line) + "; a run writes the " + second +
                     " over it, so " + callers + " callers are shown the " + second);
  }
}

}  // namespace

void checkConfigLines(std::string_view fileName, const Config& config, std::string_view countLine,
                      CheckReport& report) {
  auto line = [&](std::uint64_t number) { return Place{fileName, number}; };
  report.say(line(1), "system name " + quotedText(config.systemName));
  if (startsWithUtf8Mark(config.systemName)) {
    report.warning(line(1), std::string(kUtf8MarkFinding) +
                                ", which every run copies into the screens' heading before the "
                                "system name; save the file again with the encoding UTF-8 or "
                                "ANSI");
  } else if (readsAsUtf8(config.systemName, report.callersCodePage())) {
    report.warning(line(1), "the system name is UTF-8 text, which callers see as " +
                                shownToCallers(config.systemName, report.callersCodePage()) + "; " +
                                saveInCodePageAdvice(report.callersCodePage()));
  }
  report.say(line(2), "reserved line " + quotedText(config.reservedLine) + ", not used");
  const ScreenTargets targets = screenTargets(config);
  checkLine(line(3), targets, 3, "MONO screen " + quotedText(config.monoPath), report);
  checkSpaces(line(3), "MONO screen", config.monoPath, report);
  checkLine(line(4), targets, 4, "ANSI screen " + quotedText(config.ansiPath), report);
  checkSpaces(line(4), "ANSI screen", config.ansiPath, report);
  checkCopyTail(line(5), config, targets, report);
  if (targets.line(5)) {
    checkDroppedEnd(line(5), "RIP screen", copyDestination(config.ripCopyTail), report);
  }
  checkSharedPaths(fileName, targets, report);

  const std::string count = std::to_string(config.entryCount);
  std::string said = "entry count " + count;
  if (trim(countLine) != count) said += ", written " + quotedText(countLine);
  report.say(line(6), said);
  if (config.entryCount == 0) {
    report.warning(line(6), "an entry count of 0 makes every run pick entry 1");
  } else if (config.entryCount < 0) {
    const PickRange range = pickRange(config.entryCount);
    report.warning(line(6), "a negative entry count makes runs pick from " + range.text() +
                                ", and keys such as " +
                                quotedText(entryKey(static_cast<float>(range.lowest))) +
                                " match no ordinary entry");
  }
}

// Line 6 as written, to show a count written in another form.
std::string sixthLine(const std::string& fileName) {
  TextLineReader reader(openRead(fileName));
  std::string line;
  for (std::size_t read = 0; read < kConfigLines && !reader.atEnd(); ++read) {
    reader.readLine(line);
  }
  reader.close();
  return line;
}

std::optional<Config> checkConfig(const std::string& fileName, CheckReport& report) {
  // The values come from the run's own reading alone, so the check reads them exactly as a
  // run does, and the reading says where it stopped.
  const ConfigReading reading = readConfigFile(fileName);
  if (const std::optional<Failure>& failure = reading.failure) {
    if (reading.linesFound < kConfigLines && failure->cause() == FailureCause::kPastEnd) {
      report.error({fileName}, "the file has " + counted(reading.linesFound, "line") +
                                   ", and a run needs six; every run fails (" + failure->what() +
                                   ")");
    } else {
      // The system failed to give the file (to open, read or close it), or it is no text a run
      // reads: that is the file's fault, not a line's.
      const bool wholeFile = failure->cause() == FailureCause::kOther;
      report.error(wholeFile ? Place{fileName} : Place{fileName, reading.failedLine},
                   std::string(failure->what()) + "; every run fails");
    }
    return std::nullopt;
  }
  std::string countLine;
  try {
    countLine = sixthLine(fileName);
  } catch (const Failure& failure) {
    // Read whole a moment ago, and not now: what the check says of it would rest on nothing.
    report.error({fileName}, std::string(failure.what()) + "; a run may fail the same way");
    return std::nullopt;
  }
  try {
    checkConfigLines(fileName, reading.config, countLine, report);
  } catch (const Failure& failure) {
    // The configuration reads as a run reads it, but a look at a file it names failed.
    report.error({fileName}, std::string(failure.what()) + "; every run fails");
  }
  return reading.config;
}

void checkHeader(const RipScreenBuilder& rip, CheckReport& report) {
  // A missing header is not made: the run fails on it, creating nothing.
  if (const std::optional<Failure> failure = rip.headerFailure()) {
    report.error({rip.headerName},
                 std::string(failure->what()) + "; every run fails before writing a screen");
    return;
  }
  report.say({rip.headerName},
             "RIP header of " +
                 counted(static_cast<std::uint64_t>(rip.expectedHeaderLength), "byte") +
                 ", the length this build expects");
}

}  // namespace sagmax
