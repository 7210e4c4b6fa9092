#include "check/leftover_check.h"

#include "platform/file_replacement.h"
#include "platform/path.h"

namespace sagmax {

void checkLeftovers(const std::string& configName, const std::string& entriesName,
                    CheckReport& report) {
  bool entriesLeft = false;
  for (const std::string* name : {&entriesName, &configName}) {
    const std::string leftover = *name + kReplacementSuffix;
    if (!inspectPath(leftover).exists) continue;
    std::string text = "a temporary file left by a sagmax --import that was cut short";
    // The import renames the entry file first: a new configuration left alone means the
    // entries are in, and line 6 does not count them yet.
    if (name == &configName && !entriesLeft) {
      text += ", most likely between its two renames: " + entriesName +
              " may hold new entries that line 6 of " + configName + " does not count yet";
    }
    text +=
        "; run the same import again to finish it (what it added is found present), or "
        "remove " +
        quotedText(leftover);
    report.warning({leftover}, text);
    entriesLeft = entriesLeft || name == &entriesName;
  }
}

}  // namespace sagmax
