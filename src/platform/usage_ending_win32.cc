#include "platform/usage_ending.h"

namespace sagmax {

// Windows has no signals to end a process by, and no manual pages: the zip's README.txt
// beside sagmax.exe is the documentation there.
std::string_view usageEnding() {
  return "Any other argument is ignored. Exit status: 0 good run, 1 error, 130 Ctrl-Break.\n"
         "See README.txt beside sagmax.exe.\n";
}

}  // namespace sagmax
