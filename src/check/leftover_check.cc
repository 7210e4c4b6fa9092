#include "check/leftover_check.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/path.h"

namespace sagmax {
namespace {

// The regular files in folder whose names end as a temporary file's name does, as the folder
// is written plus the name, in name order.
std::vector<std::string> temporaryFilesIn(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    // The program makes only regular files there; a folder or a pipe is no leftover of it.
    std::error_code notRegular;
    if (name.size() > std::string(kReplacementSuffix).size() &&
        name.ends_with(kReplacementSuffix) && it->is_regular_file(notRegular)) {
      found.push_back(folder == "." ? name : it->path().string());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

void checkLeftovers(const std::string& configName, const std::string& entriesName,
                    CheckReport& report) {
  const std::set<std::string> folders{directoryOf(configName), directoryOf(entriesName)};
  for (const std::string& folder : folders) {
    for (const std::string& leftover : temporaryFilesIn(folder)) {
      report.warning(
          {leftover},
          "a temporary file left by a sagmax run or --import that was cut short (killed, "
          "or the power failed); no run reads it, and none removes it: after an "
          "import, run the same import again to finish it (what it added is found "
          "present), then remove " +
              quotedText(leftover));
    }
  }
}

}  // namespace sagmax
