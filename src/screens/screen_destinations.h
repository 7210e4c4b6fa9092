#pragma once

#include <optional>
#include <string>
#include <vector>

#include "input/config.h"
#include "platform/failure.h"
#include "platform/file_identity.h"
#include "screens/rip_screen_builder.h"

namespace sagmax {

// One of the program's own files, by name and by what that name leads to now.
struct OwnFile {
  std::string name;
  FileIdentity identity;
};

// The program's own files as one look at the folder finds them: the configuration, the
// entries, the RIP header and the body file that older versions left.
struct OwnFiles {
  OwnFile config;
  OwnFile entries;
  OwnFile header;
  OwnFile body;
};

// One screen path of the configuration and the line it came from.
struct ScreenLine {
  // "MONO screen", "ANSI screen", "RIP screen".
  std::string screen;
  // "MONO screen path", "RIP screen destination".
  std::string what;
  int line = 0;
  std::string path;
  // The MONO and ANSI screens must not lead to the body file's name, where a leftover is
  // removed; the RIP destination naming it fails the join's check with a cause of its own.
  bool guardsBody = true;
};

// Asks the system once for each of the program's own files.
OwnFiles identifyOwnFiles(const RipScreenBuilder& rip);

// The screen lines a run writes, in the order it writes them. The RIP destination is left out
// when line 5 names none or lacks its leading space: the join fails on those with its own cause.
std::vector<ScreenLine> screenLines(const Config& config);

// The own file that a screen written at target would replace, or nullptr.
const OwnFile* ownFileAt(const FileIdentity& target, const ScreenLine& line, const OwnFiles& own);

// The failure of a run when something at the body file's name would be followed or harmed by
// removing it: a symbolic link, anything but a regular file, or another of the program's files
// under this name (a hard link). Nothing when the body file is fine or missing.
std::optional<Failure> bodyFileFailure(const OwnFiles& own);

// The failure of a run when one screen line is empty, names a part of a file, or leads to an
// own file; nothing otherwise.
std::optional<Failure> screenLineFailure(const ScreenLine& line, const FileIdentity& target,
                                         const OwnFiles& own);

// The failure of a run, before any screen is written, when the body file is as above or a
// screen path of the configuration is empty, names a part of a file, or leads to one of the program's own files: the MONO and ANSI paths to
// sagmax.cfg, sagmax.dat, the header or the body file, the RIP destination to sagmax.cfg,
// sagmax.dat or the header. Paths are compared by what they lead to, so another spelling, a
// link, or on Windows a name the system stores otherwise is caught too, before the file
// exists as well as after. Screens may name one file. Nothing when all of them are fine.
std::optional<Failure> screenDestinationsFailure(const Config& config, const RipScreenBuilder& rip);

}  // namespace sagmax
