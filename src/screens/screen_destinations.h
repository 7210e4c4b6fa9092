#pragma once

#include <string>

#include "input/config.h"
#include "screens/rip_screen_builder.h"

namespace sagmax {

// Fails before any screen is written when a screen path of the configuration is empty, or
// leads to one of the program's own files: the MONO and ANSI paths to sagmax.cfg, sagmax.dat,
// the header or the body file, the RIP destination to sagmax.cfg, sagmax.dat or the header.
// Files are compared by identity, so another spelling or a link to them is caught too. MONO
// and ANSI may name the same file. A link, or anything but a regular file, at the body file's
// name fails too, and so does a body file that is one of the program's other files.
void checkScreenDestinations(const Config& config, const RipScreenBuilder& rip);

// True when path leads to the file ownName in the current directory: the same file, or, while
// ownName does not exist, a path in the current directory by that name.
bool leadsTo(const std::string& path, const std::string& ownName);

}  // namespace sagmax
