#pragma once

#include <string>
#include <vector>

namespace sagmax {

// The names of the regular files in a folder, links not followed: no link, folder, pipe or
// device is among them. The folder is given as a path's part before its last name ("text/",
// "C:\bbs\", or empty for the current folder), as a file in it is named. Fails, with the
// system's reason, when the folder cannot be listed.
std::vector<std::string> regularFilesIn(const std::string& folderPart);

}  // namespace sagmax
