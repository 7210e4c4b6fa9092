#include "check/leftover_check.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "input/config.h"
#include "platform/failure.h"
#include "platform/file_identity.h"
#include "platform/file_replacement.h"
#include "platform/folder_listing.h"
#include "platform/path.h"
#include "screens/screen_destinations.h"
#include "screens/screen_set.h"

namespace sagmax {
namespace {

// A folder where a run or an import makes its temporary files, as the part of a path before
// its last name ("text/", or empty for the current folder), and what it is to the system.
struct StagingFolder {
  std::string part;
  FileIdentity identity;
};

std::string folderPartOf(const std::string& path) {
  return path.substr(0, path.size() - lastNameOf(path).size());
}

// Adds the folder of file unless it is one already there, by name or by what it leads to
// ("text/" and the same folder through a link).
void addFolderOf(const std::string& file, std::vector<StagingFolder>& folders) {
  StagingFolder folder{folderPartOf(file), {}};
  folder.identity = identifyPath(folder.part.empty() ? "." : folder.part);
  for (const StagingFolder& known : folders) {
    if (known.part == folder.part || sameFile(known.identity, folder.identity)) return;
  }
  folders.push_back(folder);
}

// The folders of the files that a run replaces for its screens, asked as the run asks it. A
// device or a file written in place has no temporary file; a link a run cannot follow fails
// the run, and the configuration's check says so.
void addScreenFolders(const Config& config, std::vector<StagingFolder>& folders) {
  for (const ScreenLine& line : screenLines(config)) {
    if (line.path.empty() || namesDataStream(line.path)) continue;
    const FileIdentity identity = identifyPath(line.path);
    if (!identity.known() || writtenInPlace(identity)) continue;
    try {
      addFolderOf(replacedFileOf(line.path), folders);
    } catch (const Failure&) {
      continue;
    }
  }
}

}  // namespace

void checkLeftovers(const std::string& configName, const std::string& entriesName,
                    const std::optional<Config>& config, CheckReport& report) {
  std::vector<StagingFolder> folders;
  addFolderOf(configName, folders);
  addFolderOf(entriesName, folders);
  if (config) addScreenFolders(*config, folders);
  const std::string suffix = kReplacementSuffix;
  for (const StagingFolder& folder : folders) {
    std::vector<std::string> names;
    try {
      names = regularFilesIn(folder.part);
    } catch (const Failure& failure) {
      // No answer is no all-clear: what the folder holds is not known.
      report.error({folder.part.empty() ? "." : folder.part},
                   std::string(failure.what()) +
                       "; a temporary file that a cut-short run left there cannot be looked "
                       "for: let this user read the folder, and check again");
      continue;
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      if (name.size() <= suffix.size() || !name.ends_with(suffix)) continue;
      const std::string leftover = folder.part + name;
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
