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
  if (!destination.empty() && config.ripCopyTail.front() == ' ') {
    lines.push_back({"RIP screen", "RIP screen destination", 5, destination, false});
  }
  return lines;
}

const OwnFile* ownFileAt(const FileIdentity& target, const ScreenLine& line, const OwnFiles& own) {
  for (const OwnFile* file : {&own.config, &own.entries, &own.header, &own.body}) {
    if (file == &own.body && !line.guardsBody) continue;
    if (sameFile(target, file->identity)) return file;
  }
  return nullptr;
}

void checkBodyFile(const OwnFiles& own) {
  const OwnFile& body = own.body;
  if (isLinkOrSpecial(body.identity)) {
    throw Failure(quoted(body.name) + " is a symbolic link or not a regular file");
  }
  // A hard link (or, where links cannot be told from files, any link) at the body file's name
  // would have writing the body empty the file it shares.
  if (!body.identity.exists()) return;
  for (const OwnFile* file : {&own.config, &own.entries, &own.header}) {
    if (sameFile(body.identity, file->identity)) {
      throw Failure(quoted(body.name) + " is sagmax's own " + quoted(file->name) +
                    " under another name");
    }
  }
}

void checkScreenLine(const ScreenLine& line, const FileIdentity& target, const OwnFiles& own) {
  if (line.path.empty()) throw Failure(placeOf(line) + " is empty");
  // Writing "name:stream" would put the screen inside the file called name, where no caller
  // sees it; on sagmax.dat it would hide there for good.
  if (namesDataStream(line.path)) {
    throw Failure(placeOf(line) + " names an alternate data stream, a hidden part of a file");
  }
  if (const OwnFile* file = ownFileAt(target, line, own)) {
    throw Failure(placeOf(line) + " leads to sagmax's own " + quoted(file->name));
  }
}

void checkScreenDestinations(const Config& config, const RipScreenBuilder& rip) {
  const OwnFiles own = identifyOwnFiles(rip);
  checkBodyFile(own);
  for (const ScreenLine& line : screenLines(config)) {
    checkScreenLine(line, line.path.empty() ? FileIdentity{} : identifyPath(line.path), own);
  }
}

}  // namespace sagmax
