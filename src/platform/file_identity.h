#pragma once

#include <cstdint>
#include <string>

namespace sagmax {

// What a path leads to, asked of the system once: the file there, or, while there is none, the
// file that creating one by that path would make. Two paths lead to the same file exactly when
// their identities are equal, whatever spelling, letter case or link leads there.
struct FileIdentity {
  enum class Kind {
    // The system cannot say (a folder on the way is missing, the name is too long, the links
    // loop); reason says why.
    kUnknown,
    // A file is there: device and index are its own.
    kExisting,
    // Nothing is there yet: device and index are the folder's it would be made in, and name
    // its last name as the system would store it.
    kToBeCreated,
  };
  Kind kind = Kind::kUnknown;
  std::uint64_t device = 0;
  std::uint64_t index = 0;
  // For kToBeCreated, the last name (on Windows without trailing dots and spaces and in upper
  // case); for a device on Windows, which has no index, its full name.
  std::string name;
  // The path that creating the file would make, once links that lead nowhere are followed;
  // the path itself when it is no link.
  std::string createdAt;
  // The system's reason when kind is kUnknown ("File name too long"), and whether that is
  // a folder on the way that is missing or is no folder.
  std::string reason;
  bool missingFolder = false;
  // True when the path itself is a symbolic link (also one that leads nowhere) or, on
  // Windows, another reparse point; the marks below are for what it leads to.
  bool link = false;
  bool regular = false;
  bool folder = false;
  bool namedPipe = false;
  // The null device (/dev/null, NUL), where any number of screens may go.
  bool nullDevice = false;
  // How many names the file has, when it exists and the system says; 0 when it cannot.
  std::uint64_t hardLinks = 0;

  bool exists() const { return kind == Kind::kExisting; }
  bool known() const { return kind != Kind::kUnknown; }
};

// Asks the system what path leads to.
FileIdentity identifyPath(const std::string& path);

// True when both identities are known and lead to one file: for files that exist, the same
// device and inode (volume serial and file index); for one that does not exist yet, the same
// folder and the same last name as the system stores it.
bool sameFile(const FileIdentity& a, const FileIdentity& b);

// True when something other than a regular file is at name itself, links not followed: a
// symbolic link (also one that leads nowhere), a directory, a pipe, a device or a socket;
// false when nothing is there or a regular file is.
bool isLinkOrSpecial(const FileIdentity& identity);

}  // namespace sagmax
