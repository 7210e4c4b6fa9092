#include "check/screen_target.h"

#include "check/check_report.h"
#include "platform/failure.h"
#include "platform/file_replacement.h"
#include "platform/path.h"
#include "screens/screen_set.h"

namespace sagmax {

std::string screenFolder(const std::string& path, const FileIdentity& target) {
  // Where a run makes the new file, asked as the run asks it: beside the file a link leads to.
  try {
    return directoryOf(replacedFileOf(path));
  } catch (const Failure&) {
    // A link the run cannot follow: the folder it leads into, which the report names.
    return directoryOf(target.createdAt.empty() ? path : target.createdAt);
  }
}

ScreenTarget probeScreenTarget(const std::string& path, const FileIdentity& target) {
  if (target.exists()) {
    if (target.folder) return ScreenTarget::kIsAFolder;
    if (target.namedPipe) return ScreenTarget::kNamedPipe;
    // A device (the null device, a port) is written directly, as it stands.
    if (!target.regular) return ScreenTarget::kWritable;
    if (!inspectPath(path).writable) return ScreenTarget::kFileNotWritable;
    // Any other file is replaced by a new one made beside it, in its folder.
    if (writtenInPlace(target)) return ScreenTarget::kWritable;
  }
  // A name or a path too long, or links in a loop: the system gives up before any folder.
  if (!target.known() && !target.missingFolder) return ScreenTarget::kUnreachable;
  const PathFacts folder = inspectPath(screenFolder(path, target));
  if (!folder.exists) return ScreenTarget::kFolderMissing;
  if (!folder.isFolder) return ScreenTarget::kFolderNotAFolder;
  if (!target.known()) return ScreenTarget::kUnreachable;
  return folder.writable ? ScreenTarget::kWritable : ScreenTarget::kFolderNotWritable;
}

std::string deviceWarning(const std::string& path, const std::string& what) {
  const std::string device = reservedDeviceOf(path);
  if (device.empty()) return {};
  if (device == "PRN" || device.starts_with("LPT")) {
    return quotedText(path) + " is the printer port " + device + ", not a file: a run prints the " +
           what + " there";
  }
  if (device != "NUL" && device != "CON") {
    return quotedText(path) + " is the port " + device + ", not a file: a run sends the " + what +
           " there, and a serial port is often the board's modem line";
  }
  // "NUL.asc" looks like a file's name, and is none.
  if (lastNameOf(path).find('.') == std::string::npos) return {};
  return quotedText(path) + " is the device " + device +
         " whatever its extension, not a file: a run writes the " + what +
         " there and keeps no file";
}

}  // namespace sagmax
