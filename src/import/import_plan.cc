#include "import/import_plan.h"

#include <algorithm>
#include <unordered_map>

#include "import/fortune_reader.h"
#include "import/source_text.h"
#include "platform/break_signal.h"

namespace sagmax {

ImportPlan planImport(const MaximFile& existing, const std::vector<ImportSource>& sources) {
  ImportPlan plan;
  plan.highestKey = existing.highestKey;
  std::unordered_map<std::string, int> known = existing.entries;
  // Above every number a run matches, so no run already takes a line as the new key, and above
  // the operator's drafts after a Ctrl-Z.
  int next = std::max({existing.highestKey, existing.highestHiddenKey, 0}) + 1;
  for (const ImportSource& source : sources) {
    pollBreak();
    const SourceText text = readSourceText(source.bytes);
    if (text.latin1Bytes > 0) {
      plan.notes.push_back(source.name + ": " + std::to_string(text.latin1Bytes) +
                           (text.latin1Bytes == 1 ? " byte is" : " bytes are") +
                           " not UTF-8 and read as Latin-1");
    }
    std::size_t unmapped = 0;
    for (const SourceEntry& quote : splitQuotes(text)) {
      ++plan.read;
      const std::string where = source.name + ":" + std::to_string(quote.firstLine) + ": ";
      ShapedMaxim shaped = shapeMaxim(quote);
      if (shaped.entry && next > kHighestKey) {
        shaped.entry.reset();
        shaped.reason = SkipReason::kNoNumberLeft;
      }
      if (!shaped.entry) {
        ++plan.skipped[static_cast<std::size_t>(shaped.reason)];
        plan.details.push_back(where + "skipped: " + skipReasonText(shaped.reason));
        continue;
      }
      const auto [found, isNew] = known.emplace(entryText(*shaped.entry), next);
      if (!isNew) {
        ++plan.alreadyPresent;
        plan.details.push_back(where + "already present as entry " + std::to_string(found->second));
        continue;
      }
      unmapped += shaped.unmapped;
      plan.added.push_back(NumberedEntry{next, std::move(*shaped.entry)});
      plan.highestKey = next++;
    }
    if (unmapped > 0) {
      plan.notes.push_back(source.name + ": " + std::to_string(unmapped) +
                           (unmapped == 1 ? " character" : " characters") +
                           " of the added entries have no code-page-437 form and became \"?\"");
    }
  }
  return plan;
}

}  // namespace sagmax
