#include "screens/screen_destinations.h"

#include <initializer_list>

#include "input/entry_file.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "platform/path.h"
#include "text/trim.h"

namespace sagmax {
namespace {

// One screen path and the line of sagmax.cfg it came from.
void checkOne(const std::string& path, const std::string& what, int line,
              std::initializer_list<const std::string*> ownFiles) {
  const std::string where =
      "the " + what + " on line " + std::to_string(line) + " of " + std::string(kConfigFileName);
  if (path.empty()) throw Failure(where + " is empty");
  for (const std::string* own : ownFiles) {
    if (leadsTo(path, *own)) throw Failure(where + " leads to sagmax's own " + quoted(*own));
  }
}

}  // namespace

bool leadsTo(const std::string& path, const std::string& ownName) {
  if (sameFile(path, ownName)) return true;
  // A file that does not exist has no identity to compare: the body file between two runs.
  const bool ownExists = sameFile(ownName, ownName);
  return !ownExists && sameName(lastNameOf(path), ownName) && sameFile(directoryOf(path), ".");
}

void checkScreenDestinations(const Config& config, const RipScreenBuilder& rip) {
  // Checked here as well as when the body is written, so that no screen is written first.
  if (isLinkOrSpecial(rip.bodyName)) {
    throw Failure(quoted(rip.bodyName) + " is a symbolic link or not a regular file");
  }
  const std::string configFile = kConfigFileName;
  const std::string entryFile = kEntryFileName;
  // A hard link (or, where links cannot be told from files, any link) at the body file's name
  // would have writing the body empty the file it shares.
  for (const std::string* own : {&configFile, &entryFile, &rip.headerName}) {
    if (sameFile(rip.bodyName, *own)) {
      throw Failure(quoted(rip.bodyName) + " is sagmax's own " + quoted(*own) +
                    " under another name");
    }
  }
  checkOne(config.monoPath, "MONO screen path", 3,
           {&configFile, &entryFile, &rip.headerName, &rip.bodyName});
  checkOne(config.ansiPath, "ANSI screen path", 4,
           {&configFile, &entryFile, &rip.headerName, &rip.bodyName});
  // A tail that names no destination, or runs into the body's name, fails at the join with
  // its own cause; the body file as destination is caught there too, once it exists.
  const std::string& tail = config.ripCopyTail;
  const std::string destination = copyDestination(tail);
  if (!destination.empty() && tail.front() == ' ') {
    checkOne(destination, "RIP screen destination", 5, {&configFile, &entryFile, &rip.headerName});
  }
}

}  // namespace sagmax
