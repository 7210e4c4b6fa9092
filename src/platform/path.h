#pragma once

#include <string>

namespace sagmax {

// True for a byte that separates the folders of a path: '/' on every system, and on Windows
// also '\'.
bool isPathSeparator(char c);

// The length of the root a path begins with, which no folder name of it may take away: "/" on
// every system; on Windows also a drive ("c:" or "C:\"), with the "\\?\" or "\\.\" prefix
// before one. 0 for a path relative to the current folder.
std::size_t rootLengthOf(const std::string& path);

// The folder a path lands in: "dir/name" gives "dir", a bare "name" gives ".", "/name" gives
// "/"; on Windows "c:name" gives "c:" and "C:\name" gives "C:\".
std::string directoryOf(const std::string& path);

// The last name of a path: "dir/name" gives "name".
std::string lastNameOf(const std::string& path);

// A last name as the system stores it when a file is created by it: unchanged on POSIX; on
// Windows without the dots and spaces at its end, which Win32 drops.
std::string storedName(const std::string& lastName);

// True when the system takes the path's last name as it stands, dots and spaces at its end
// and all: always on POSIX; on Windows only after the "\\?\" prefix.
bool takenAsWritten(const std::string& path);

// The path without a "::$DATA" at its end, which on Windows names a file's own main stream,
// that is the file itself, in any letter case; unchanged on POSIX.
std::string withoutMainStream(const std::string& path);

// The device that a path names by a name Windows keeps for devices in every folder: "NUL",
// "CON", "PRN", "AUX", "COM1" to "COM9" or "LPT1" to "LPT9", in any letter case, with an
// extension, spaces or a colon after it ("nul.txt", "COM1:"), given in upper case without
// them. Empty for any other path, and always on POSIX, where those are ordinary names.
std::string reservedDeviceOf(const std::string& path);
// True when a path names a part of a file rather than a file: on Windows an alternate data
// stream ("name:stream", "name:stream:$DATA") but not the file's own ("name::$DATA") nor a
// device with its colon ("COM1:"); never on
// POSIX, where ':' is a byte like another.
bool namesDataStream(const std::string& path);

// What stands at a path, as the user running the program sees it, links followed.
struct PathFacts {
  bool exists = false;
  bool isFolder = false;
  // For a folder: new files may be made in it; for a file: it may be written.
  bool writable = false;
};

// Looks at a path without opening or changing anything there. Only "no such file" (a folder
// on the way missing or no folder included) means nothing is there; any other failure to
// look fails, with the system's reason, so that no caller takes it for an answer.
PathFacts inspectPath(const std::string& path);

// True when a failed look at a path (errno on POSIX, GetLastError() on Windows) means that
// nothing is there, not that the system could not look.
bool meansNothingThere(int error);

}  // namespace sagmax
