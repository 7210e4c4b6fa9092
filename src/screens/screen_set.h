#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "platform/file_identity.h"

namespace sagmax {

// The run's screens, each made whole beside its destination without changing it, then
// renamed into place one right after another, so a caller never finds a screen half written.
// A failure or a break before the first rename leaves every screen that is replaced as it was,
// and no file of the set behind. Where a rename can fail onto a screen that is there (on
// Windows, one another program holds open), the old screens are kept aside until the last
// rename, and a rename that fails puts back those renamed before it; a failure that leaves a
// screen changed names it. While the
// screens are written and renamed, the signals that end the program wait (see
// EndingSignalsHeld).
class ScreenSet {
 public:
  // Takes one screen; what names it in causes ("MONO screen"). A screen of the same file as
  // one taken before takes its place, as writing the two one after the other would. Fails,
  // changing nothing, with stagingFailure().
  void add(const std::string& what, const std::string& path, std::string_view contents);

  // Writes the devices, in the order added; then writes every other screen beside its
  // destination, then the files with more than one name in place, and renames the lot into
  // place.
  void putInPlace();

 private:
  struct Screen {
    std::string what;
    std::string path;
    FileIdentity identity;
    std::string contents;
  };

  std::vector<Screen> screens_;
};

// The failure of a run that could not put a screen at path (identity as identifyPath() gave
// it) in place, found before anything is written: a folder on its way missing, a folder at its
// name, a file this user may not write (a read-only screen stays as it is), on Windows a file
// another program holds open, and a folder where its new file cannot be made. Nothing when the
// screen can be put there.
std::optional<Failure> stagingFailure(const std::string& path, const FileIdentity& identity);

// True for a device or a pipe: it takes every screen, one after another, where it stands.
bool takesEveryScreen(const FileIdentity& identity);

// True when a screen at identity is written where it stands rather than replaced: a device or
// a pipe, which has no file to replace, and a file with more than one name (a hard link),
// whose other names must show the new screen too.
bool writtenInPlace(const FileIdentity& identity);

}  // namespace sagmax
