#pragma once

#include <string>

namespace sagmax {

// A path as the program holds it, in bytes, made the UTF-16 that the wide (...W) interfaces
// take: read as UTF-8 when it is valid UTF-8, otherwise in the ANSI code page, as Notepad
// saves a file it calls "ANSI" and as the command line arrives.
std::wstring widePath(const std::string& path);

// False, with the last error set to "File name is too long", for a path that the ANSI
// interfaces would have refused for its length: MAX_PATH characters or more once made full,
// unless it begins with the "\\?\" prefix that lifts the limit. Without a manifest that
// asks for long paths, Windows refuses those too, in words that name the length less plainly.
bool withinPathLimit(const std::wstring& path);

// A path that the system gives back (a full path, a link's target), as UTF-8.
std::string narrowPath(const std::wstring& path);

}  // namespace sagmax
