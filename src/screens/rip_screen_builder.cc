#include "screens/rip_screen_builder.h"

#include "platform/failure.h"
#include "platform/file.h"
#include "platform/whole_file.h"
#include "sagmax_build.h"
#include "screens/screen_bytes.h"
#include "screens/screen_fields.h"
#include "screens/screen_file.h"
#include "text/trim.h"

namespace sagmax {

const std::int64_t kExpectedHeaderLength = SAGMAX_HEADER_LENGTH;
namespace {

Failure joinFailed(const std::string& reason) {
  return Failure("cannot join the RIP screen", reason);
}

}  // namespace

std::optional<Failure> RipScreenBuilder::headerFailure() const {
  // Opened for reading only, as the join reads it: a header that may be written but not read
  // (mode 0200) fails here, and a missing one is not made. Every failure to open or measure it
  // is the verdict itself, so a break goes on past it.
  try {
    File header = openRead(headerName);
    const std::int64_t length = header.length();
    header.close();
    if (length != expectedHeaderLength) {
      return Failure(quoted(headerName) + " is " + std::to_string(length) + " bytes, expected " +
                         std::to_string(expectedHeaderLength),
                     "wrong length");
    }
  } catch (const Failure& failure) {
    return failure;
  }
  return std::nullopt;
}

std::string RipScreenBuilder::screen(const Entry& entry) const {
  // Joined in memory: no body file is made on the way, so none can be left behind.
  return readWholeFile(headerName) + screenText(ripBodyLines(entry));
}

std::optional<Failure> RipScreenBuilder::joinFailure(const Config& config) const {
  // The join copies the bytes itself rather than handing the command line to a command
  // interpreter: the tail comes from a file and must never be run as a command. The command
  // line is still formed, because its length limit belongs to the configuration's meaning.
  if (copyCommandLine(config.ripCopyTail).size() > kMaxCopyCommandLength) {
    return joinFailed("copy command longer than " + std::to_string(kMaxCopyCommandLength) +
                      " characters");
  }
  const std::string& tail = config.ripCopyTail;
  const std::string destination = copyDestination(tail);
  // A copy without a destination would append into the first source, the header.
  if (destination.empty()) return joinFailed("copy command names no destination");
  // Without its leading space the tail runs into the body's name and names no destination.
  if (tail.front() != ' ') return joinFailed("destination runs into " + quoted(bodyName));
  // The destination is read from and written to by one join, so it must not be a source.
  const FileIdentity target = identifyPath(destination);
  if (sameFile(target, identifyPath(headerName))) {
    return joinFailed("destination is " + quoted(headerName));
  }
  if (sameFile(target, identifyPath(bodyName)))
    return joinFailed("destination is " + quoted(bodyName));
  return std::nullopt;
}

void RipScreenBuilder::removeLeftoverBody() const {
  if (!identifyPath(bodyName).exists()) return;
  // Removed as it stands, never emptied first: a run stopped on the way leaves it whole.
  removeOwn(bodyName);
}

std::vector<std::string> ripBodyLines(const Entry& entry) {
  const ScreenFields fields = screenFields(entry);
  const std::string green = esc("[1;32m");
  const std::string blank = spaces(7);
  return {
      esc("[1;37m@CLS@"),
      green + fields.text1,
      green + fields.text2,
      green + fields.text3,
      blank,
      // 32 spaces put the attribution in column 33.
      esc("[1;31m") + spaces(32) + fields.attribution,
      blank,
      blank,
      esc("[0;37m@PAUSE@"),
      esc("[1;37m@CLS@"),
  };
}

std::string copyDestination(const std::string& ripCopyTail) {
  return std::string(trim(ripCopyTail));
}

std::string copyCommandLine(const std::string& ripCopyTail) {
  return std::string("copy ") + kHeaderFileName + " + " + kBodyFileName + ripCopyTail;
}

}  // namespace sagmax
