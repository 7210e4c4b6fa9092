/*
 * Turns away a run whose screen paths would lead to the program's own files.
 * screenDestinationsFailure() identifies those files once, checks the body file first, then takes
 * the screen lines in order and returns the first failure it meets. Each line is compared by file
 * identity rather than by spelling, against the same set of identities.
 */
#include "screens/screen_destinations.h"

#include "input/entry_file.h"
#include "platform/failure.h"
#include "platform/path.h"

namespace sagmax {
namespace {

OwnFile ownFile(const std::string& name) { return {name, identifyPath(name)}; }

std::string placeOf(const ScreenLine& line) {
  return "the " + line.what + " on line " + std::to_string(line.line) + " of " +
         std::string(kConfigFileName);
}

}  // namespace

OwnFiles identifyOwnFiles(const RipScreenBuilder& rip) {
  return {ownFile(kConfigFileName), ownFile(kEntryFileName), ownFile(rip.headerName),
          ownFile(rip.bodyName)};
}

std::vector<ScreenLine> screenLines(const Config& config) {
  std::vector<ScreenLine> lines{{"MONO screen", "MONO screen path", 3, config.monoPath},
                                {"ANSI screen", "ANSI screen path", 4, config.ansiPath}};
  const std::string destination = copyDestination(config.ripCopyTail);
  // The leading space is looked for in the raw tail, since copyDestination() has already trimmed
  // its result. Without it the tail "x.rip" would join as "ripscrn.datx.rip". A destination that
  // isn't empty means the tail isn't either, so front() has a character to read.
  if (!destination.empty() && config.ripCopyTail.front() == ' ') {
    lines.push_back({"RIP screen", "RIP screen destination", 5, destination, false});
  }
  return lines;
}

const OwnFile* ownFileAt(const FileIdentity& target, const ScreenLine& line, const OwnFiles& own) {
  for (const OwnFile* file : {&own.config, &own.entries, &own.header, &own.body}) {
    // The RIP line carries guardsBody false, so a destination that is the body file passes here
    // and is left to joinFailure().
    if (file == &own.body && !line.guardsBody) continue;
    if (sameFile(target, file->identity)) return file;
  }
  return nullptr;
}

std::optional<Failure> bodyFileFailure(const OwnFiles& own) {
  const OwnFile& body = own.body;
  if (isLinkOrSpecial(body.identity)) {
    return Failure(quoted(body.name) + " is a symbolic link or not a regular file");
  }
  // A hard link (or, where links cannot be told from files, any link) at the body file's name
  // would have taking the leftover over empty the file it shares.
  if (!body.identity.exists()) return std::nullopt;
  for (const OwnFile* file : {&own.config, &own.entries, &own.header}) {
    if (sameFile(body.identity, file->identity)) {
      return Failure(quoted(body.name) + " is sagmax's own " + quoted(file->name) +
                     " under another name");
    }
  }
  return std::nullopt;
}

std::optional<Failure> screenLineFailure(const ScreenLine& line, const FileIdentity& target,
                                         const OwnFiles& own) {
  // This test must stay ahead of ownFileAt(): for an empty path the target is a default
  // FileIdentity that describes no file.
  if (line.path.empty()) return Failure(placeOf(line) + " is empty");
  // Writing "name:stream" would put the screen inside the file called name, where no caller
  // sees it; on sagmax.dat it would hide there for good.
  if (namesDataStream(line.path)) {
    return Failure(placeOf(line) + " names an alternate data stream, a hidden part of a file");
  }
  if (const OwnFile* file = ownFileAt(target, line, own)) {
    return Failure(placeOf(line) + " leads to sagmax's own " + quoted(file->name));
  }
  return std::nullopt;
}

std::optional<Failure> screenDestinationsFailure(const Config& config,
                                                 const RipScreenBuilder& rip) {
  const OwnFiles own = identifyOwnFiles(rip);
  if (std::optional<Failure> failure = bodyFileFailure(own)) return failure;
  for (const ScreenLine& line : screenLines(config)) {
    // An empty path is never looked up; screenLineFailure() rejects it by its text alone.
    const FileIdentity target = line.path.empty() ? FileIdentity{} : identifyPath(line.path);
    if (std::optional<Failure> failure = screenLineFailure(line, target, own)) return failure;
  }
  return std::nullopt;
}

}  // namespace sagmax
