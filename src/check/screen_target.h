#pragma once

#include <string>

#include "platform/file_identity.h"

namespace sagmax {

// What a path and its folder look like to a screen a run puts there, judged without touching
// them: a new file is made in the folder and renamed over the old one, except where a run
// writes in place. Whether a run can is stagingFailure()'s verdict; this words it for the check.
enum class ScreenTarget {
  kWritable,
  kFolderMissing,
  kFolderNotAFolder,
  kFolderNotWritable,
  kIsAFolder,
  kFileNotWritable,
  // The system cannot follow the path: a name or the whole path too long, links in a loop.
  kUnreachable,
  // A named pipe: writing works only while something reads it.
  kNamedPipe,
};

// Looks at what the path leads to (target, as identifyPath() gave it) and at the folder a new
// file would be made in, as the user running the check.
ScreenTarget probeScreenTarget(const std::string& path, const FileIdentity& target);

// What --check warns of a screen at a name that Windows keeps for a device: a printer or a
// serial port, or any device by a name with an extension ("NUL.asc"), which looks like a
// file's; what names the screen ("MONO screen"). Empty for any other path, and on POSIX.
std::string deviceWarning(const std::string& path, const std::string& what);

// The folder a screen at the path lands in: for a link that leads nowhere, the folder of the
// file that a run would make through it.
std::string screenFolder(const std::string& path, const FileIdentity& target);

}  // namespace sagmax
