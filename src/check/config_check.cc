#include "check/config_check.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "check/pick_range.h"
#include "check/screen_target.h"
#include "check/utf8_text.h"
#include "input/entry_file.h"
#include "input/entry_picker.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "platform/path.h"
#include "screens/rip_screen_builder.h"
#include "screens/screen_destinations.h"
#include "text/line_reader.h"
#include "text/trim.h"

namespace sagmax {
namespace {

constexpr std::size_t kConfigLines = 6;
// The copy command without its tail, "copy sagmax.nfo + ripscrn.dat".
const std::size_t kMaxCopyTailLength = kMaxCopyCommandLength - copyCommandLine("").size();

// The program's own file that path names, if it names one: a screen written there would
// replace it. The rule is the run's own, so the check refuses exactly what a run refuses.
std::optional<std::string> ownFileAt(const std::string& path) {
  const RipScreenBuilder rip;
  for (const std::string& name :
       {std::string(kConfigFileName), std::string(kEntryFileName), rip.headerName, rip.bodyName}) {
    if (leadsTo(path, name)) return name;
  }
  return std::nullopt;
}

std::string targetProblem(ScreenTarget target, const std::string& path) {
  const std::string folder = quotedText(directoryOf(path));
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
  }
  return {};
}

// Reports one screen's path: where it goes and whether a run can write it there. what names the
// screen ("MONO screen"); intro is what the report line says before the path's folder.
void checkScreenPath(Place place, const std::string& what, const std::string& path,
                     const std::string& intro, CheckReport& report) {
  if (path.empty()) {
    report.say(place, intro);
    report.error(place, "no path for the " + what + "; every run fails writing it");
    return;
  }
  if (const std::optional<std::string> own = ownFileAt(path)) {
    report.say(place, intro);
    report.error(place,
                 "the " + what + " would replace " + *own + ", one of the program's own files");
    return;
  }
  const ScreenTarget target = probeScreenTarget(path);
  if (target == ScreenTarget::kWritable) {
    report.say(place, intro + ", in the folder " + quotedText(directoryOf(path)) +
                          ", which exists and is writable");
    return;
  }
  report.say(place, intro);
  report.error(place, targetProblem(target, path) + "; every run fails writing the " + what);
}

void checkSpaces(Place place, const std::string& what, std::string_view path, CheckReport& report) {
  if (trim(path) == path) return;
  report.warning(place, "the " + what + "'s path " + (trimLeft(path) != path ? "begins" : "ends") +
                            " with a space, which is part of the file's name");
}

void checkCopyTail(Place place, const std::string& tail, CheckReport& report) {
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
  } else {
    checkScreenPath(place, "RIP screen", destination,
                    said + ": RIP screen " + quotedText(destination), report);
  }
}

// Two screens at one path: the later one written replaces the earlier, so one kind of caller
// gets the other's screen.
void checkSharedPaths(std::string_view fileName, const Config& config, CheckReport& report) {
  const struct {
    std::uint64_t line;
    const char* what;
    std::string path;
  } screens[] = {{3, "MONO screen", config.monoPath},
                 {4, "ANSI screen", config.ansiPath},
                 {5, "RIP screen", copyDestination(config.ripCopyTail)}};
  for (std::size_t later = 1; later != std::size(screens); ++later) {
    for (std::size_t earlier = 0; earlier != later; ++earlier) {
      const std::string& a = screens[earlier].path;
      const std::string& b = screens[later].path;
      if (a.empty() || b.empty() || (a != b && !sameFile(a, b))) continue;
      report.error({fileName, screens[later].line}, std::string("the ") + screens[later].what +
                                                        " goes where the " + screens[earlier].what +
                                                        " goes, and a run replaces the " +
                                                        screens[earlier].what + " with it");
    }
  }
}

}  // namespace

void checkConfigLines(std::string_view fileName, const Config& config, std::string_view countLine,
                      CheckReport& report) {
  auto line = [&](std::uint64_t number) { return Place{fileName, number}; };
  report.say(line(1), "system name " + quotedText(config.systemName));
  if (readsAsUtf8(config.systemName)) {
    report.warning(line(1), "the system name is UTF-8 text, which callers see as " +
                                shownToCallers(config.systemName) +
                                "; save the file in code page 437 (iconv -f UTF-8 -t CP437)");
  }
  report.say(line(2), "reserved line " + quotedText(config.reservedLine) + ", not used");
  checkScreenPath(line(3), "MONO screen", config.monoPath,
                  "MONO screen " + quotedText(config.monoPath), report);
  checkSpaces(line(3), "MONO screen", config.monoPath, report);
  checkScreenPath(line(4), "ANSI screen", config.ansiPath,
                  "ANSI screen " + quotedText(config.ansiPath), report);
  checkSpaces(line(4), "ANSI screen", config.ansiPath, report);
  checkCopyTail(line(5), config.ripCopyTail, report);
  checkSharedPaths(fileName, config, report);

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
    if (lines.size() < kConfigLines && failure.reason() == "input past end") {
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
