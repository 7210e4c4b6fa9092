#include "check/config_check.h"

#include <algorithm>
#include <filesystem>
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
// The copy command without its tail, "copy sagmax.nfo + ripscrn.dat".
const std::size_t kMaxCopyTailLength = kMaxCopyCommandLength - copyCommandLine("").size();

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

// Reports one screen's path: where it goes and whether a run can write it there, by the run's
// own guard first. intro is what the report line says before the path's folder.
void checkScreenPath(Place place, const ScreenLine& line, const FileIdentity& identity,
                     const OwnFiles& own, const std::string& intro, CheckReport& report) {
  const std::string what = line.screen;
  try {
    checkScreenLine(line, identity, own);
  } catch (const Failure&) {
    report.say(place, intro);
    if (line.path.empty()) {
      report.error(place, "no path for the " + what + "; every run fails writing it");
    } else if (const OwnFile* file = ownFileAt(identity, line, own)) {
      report.error(place, "the " + what + " would replace " + file->name +
                              ", one of the program's own files");
    } else {
      report.error(place,
                   "the path names an alternate data stream, a hidden part of a file and no file "
                   "of its own; every run fails before writing a screen");
    }
    return;
  }
  const ScreenTarget target = probeScreenTarget(line.path, identity);
  const std::string folder = quotedText(screenFolder(line.path, identity));
  const std::string through = identity.link ? ", through a link that a run follows" : "";
  if (target == ScreenTarget::kWritable && identity.exists() && identity.regular) {
    // As a run does before it changes a screen: on Windows this is what finds a file that
    // another program holds open without letting others write it.
    try {
      tryOpenForWriting(line.path);
    } catch (const Failure& failure) {
      report.say(place, intro);
      report.error(place, "the system refuses to open " + quotedText(line.path) + " for writing (" +
                              failure.reason() + "); every run fails writing the " + what);
      return;
    }
  }
  if (target == ScreenTarget::kWritable) {
    report.say(place,
               intro + through + ", in the folder " + folder + ", which exists and is writable");
    const std::string device = reservedDeviceOf(line.path);
    if (!device.empty() && device != "NUL" && device != "CON") {
      report.warning(place, quotedText(line.path) + " is the port " + device +
                                ", not a file: a run sends the " + what +
                                " there, and a serial port is often the board's modem line");
    }
    if (identity.regular && writtenInPlace(identity)) {
      report.warning(place, quotedText(line.path) +
                                " has more than one name (a hard link), so a run writes it in "
                                "place, and a caller may read it half-written");
    }
    return;
  }
  if (target == ScreenTarget::kNamedPipe) {
    report.say(place, intro);
    report.warning(place, quotedText(line.path) + " is a named pipe: a run fails writing the " +
                              what + " at once unless something reads it");
    return;
  }
  report.say(place, intro);
  report.error(
      place, targetProblem(target, line.path, identity) + "; every run fails writing the " + what);
}

// Windows drops the spaces and dots at the end of a file's name, so the run writes a file by
// another name than the line gives.
void checkDroppedEnd(Place place, const std::string& what, const std::string& path,
                     CheckReport& report) {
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
  const std::string kept = storedName(path);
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

void checkCopyTail(Place place, const std::string& tail, const ScreenTargets& targets,
                   CheckReport& report) {
  const std::string destination = copyDestination(tail);
  const std::string said = "RIP copy tail " + quotedText(tail);
  if (tail.size() > kMaxCopyTailLength) {
    report.say(place, said);
    report.error(place, "line 5 is " + counted(tail.size(), "character") + ", more than the " +
                            std::to_string(kMaxCopyTailLength) +
                            " the copy command has room for; every run fails joining the RIP "
                            "screen");
  } else if (destination.empty()) {
    report.say(place, said);
    report.error(place, "line 5 names no RIP screen; every run fails joining it");
  } else if (tail.front() != ' ') {
    report.say(place, said);
    report.error(place, "line 5 does not begin with a space, so the path runs into " +
                            RipScreenBuilder{}.bodyName +
                            "; every run fails joining the RIP screen");
  } else if (const ScreenLine* line = targets.line(5);
             line != nullptr && sameFile(targets.identity(*line), targets.own.body.identity)) {
    // A run takes whatever stands at the body file's name for an older version's leftover and
    // removes it, so it refuses that name as the RIP screen before writing any screen. It
    // compares by the same rule, so any spelling of it is caught.
    report.say(place, said);
    report.error(place, "line 5 names " + targets.own.body.name +
                            ", the name of the RIP body file older versions left, as the RIP "
                            "screen; every run fails joining the RIP screen (destination is " +
                            quoted(targets.own.body.name) + ") before writing a screen");
  } else {
    checkLine(place, targets, 5, said + ": RIP screen " + quotedText(destination), report);
  }
}

// Two screens at one file: the later one written replaces the earlier, so one kind of caller
// gets the other's screen. A run allows it, but it is seldom meant; the null device, where
// unused screens go, takes any number.
void checkSharedPaths(std::string_view fileName, const ScreenTargets& targets,
                      CheckReport& report) {
  const std::vector<ScreenLine>& lines = targets.lines;
  // Each screen that is lost, against the last screen written over it, in line order of that.
  std::vector<std::pair<std::size_t, std::size_t>> lost;
  for (std::size_t earlier = 0; earlier < lines.size(); ++earlier) {
    const FileIdentity& target = targets.identities[earlier];
    if (lines[earlier].path.empty() || target.nullDevice) continue;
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
  if (readsAsUtf8(config.systemName, report.callersCodePage())) {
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
  checkCopyTail(line(5), config.ripCopyTail, targets, report);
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

std::optional<std::int16_t> checkConfig(const std::string& fileName, CheckReport& report) {
  // The lines as written, for showing line 6; the values come from readConfig() alone, so the
  // check reads them exactly as a run does.
  std::vector<std::string> lines;
  // The line a run fails on, when the file opens and a line of it cannot be read whole.
  std::uint64_t failedLine = 0;
  try {
    TextLineReader reader(openRead(fileName));
    try {
      while (lines.size() < kConfigLines && !reader.atEnd()) lines.push_back(reader.readLine());
    } catch (const Failure&) {
      failedLine = lines.size() + 1;
    }
    reader.close();
  } catch (const Failure&) {
    // readConfig() below fails the same way and says why.
  }
  try {
    const Config config = readConfig(fileName);
    checkConfigLines(fileName, config, lines.size() == kConfigLines ? lines.back() : "", report);
    return config.entryCount;
  } catch (const Failure& failure) {
    if (lines.size() < kConfigLines && failure.cause() == FailureCause::kPastEnd) {
      report.error({fileName}, "the file has " + counted(lines.size(), "line") +
                                   ", and a run needs six; every run fails (" + failure.what() +
                                   ")");
    } else {
      // Line 6 is read for its number alone, so a failure with six lines read is there.
      report.error({fileName, lines.size() == kConfigLines ? kConfigLines : failedLine},
                   std::string(failure.what()) + "; every run fails");
    }
    return std::nullopt;
  }
}

void checkHeader(const std::string& fileName, std::int64_t expectedLength, CheckReport& report) {
  std::int64_t length = 0;
  try {
    File header = openRead(fileName);
    length = header.length();
    header.close();
  } catch (const Failure& failure) {
    std::error_code ignored;
    if (std::filesystem::exists(fileName, ignored)) {
      report.error({fileName}, std::string(failure.what()) + "; every run fails");
    } else {
      report.error({fileName},
                   "the RIP header is missing; a run creates it empty, and then "
                   "every run fails (wrong length)");
    }
    return;
  }
  if (length == expectedLength) {
    report.say({fileName}, "RIP header of " + counted(static_cast<std::uint64_t>(length), "byte") +
                               ", the length this build expects");
    return;
  }
  report.error({fileName}, "the RIP header is " +
                               counted(static_cast<std::uint64_t>(length), "byte") +
                               ", and this build expects " + std::to_string(expectedLength) +
                               "; every run fails (wrong length)");
}

}  // namespace sagmax
