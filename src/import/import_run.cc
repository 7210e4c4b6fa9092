#include "import/import_run.h"

#include <exception>
#include <optional>

#include "import/entry_count_line.h"
#include "import/import_plan.h"
#include "import/import_report.h"
#include "import/maxim_file.h"
#include "import/strfile_index.h"
#include "input/config.h"
#include "input/entry_file.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "platform/file_replacement.h"
#include "platform/path.h"
#include "platform/standard_input.h"
#include "platform/standard_streams.h"
#include "platform/whole_file.h"
#include "session/run_lock.h"

namespace sagmax {
namespace {

constexpr char kStandardInputName[] = "-";

// True when FILE.dat beside a fortune file is strfile's index of it and says the quotes are
// rotated (strfile -x). A missing or unreadable index says nothing.
bool indexSaysRotated(const std::string& name) {
  const std::string indexName = name + ".dat";
  if (!inspectPath(indexName).exists) return false;
  try {
    const std::optional<StrfileIndex> index = readStrfileIndex(readWholeFile(indexName));
    return index && index->rotated();
  } catch (const Failure&) {
    return false;
  }
}

// A source as the operator named it, read when its turn comes. A folder among them, as a
// shell's * brings, is only named in the report.
ImportSource readSource(const SourceName& source, bool rot13) {
  const std::string& name = source.name;
  const bool standardInput = name == kStandardInputName;
  if (!standardInput && inspectPath(name).isFolder) return ImportSource{name, "", false, true};
  return ImportSource{name,
                      standardInput ? readStandardInput() : readWholeFile(name),
                      rot13 || (!standardInput && indexSaysRotated(name)),
                      false,
                      source.from,
                      source.oneQuoteALine};
}

// Replaces both files, the entry file first: until line 6 counts the new entries, a run only
// picks among the older ones. Both new files are whole on the disk before either is renamed,
// and the renames follow each other at once.
void writeFiles(const MaximFile& existing, const ImportPlan& plan, bool countChanges) {
  // A rename could replace a file the operator made read-only to keep it as it is; it must not.
  for (const char* name : {kEntryFileName, kConfigFileName}) {
    const PathFacts facts = inspectPath(name);
    if (facts.exists && !facts.writable) {
      throw Failure(quoted(name) + " is read-only; nothing was written");
    }
  }
  std::optional<FileReplacement> entries;
  if (!plan.added.empty()) {
    entries.emplace(kEntryFileName);
    writeMaximFile(kEntryFileName, existing, plan.added, *entries);
  }
  std::optional<FileReplacement> config;
  if (countChanges) {
    const std::string updated = withEntryCount(readWholeFile(kConfigFileName), plan.highestKey);
    config.emplace(kConfigFileName);
    config->write(updated);
    config->finish();
  }
  try {
    if (entries) entries->commit();
    if (config) config->commit();
  } catch (const Failure& failure) {
    // A rename done is not undone: the cause says which files are new.
    const bool entriesNew = entries && entries->committed();
    const bool configNew = config && config->committed();
    if (entriesNew && config && !configNew) {
      throw Failure(std::string(kEntryFileName) + " holds the new entries, but line 6 of " +
                    kConfigFileName +
                    " still counts the old ones (import again to mend it): " + failure.what());
    }
    if (!entriesNew && !configNew) throw;
    // Renamed, and only the folder's writing to the disk failed.
    const std::string changed =
        entriesNew && configNew
            ? std::string(kEntryFileName) + " and " + kConfigFileName + " hold the import"
            : std::string(entriesNew ? kEntryFileName : kConfigFileName) + " holds the import";
    throw Failure(std::string(failure.what()) + "; " + changed +
                  " already, but a power cut may still lose it");
  }
}

// The import's steps, in order; the report is printed only once everything is written.
void importSteps(const ImportOptions& options) {
  // Read once before the lock, so an import started in the wrong folder fails on the
  // configuration, the file it changes, rather than on the header that the lock is taken on;
  // and again under the lock, as it now stands.
  readConfig();
  const File runLock = takeRunLock();
  const Config config = readConfig();
  const MaximFile existing = readMaximFile(kEntryFileName);
  // Every source is read and planned, one at a time, before anything is written, so one that
  // cannot be read changes nothing.
  const ImportPlan plan = planImport(
      existing, options.sources.size(),
      [&](std::size_t i) { return readSource(options.sources[i], options.rot13); },
      options.codePage, options.verbose);
  const bool countChanges = config.entryCount != plan.highestKey;
  std::string outcome;
  if (options.dryRun) {
    outcome = "dry run: sagmax.dat and sagmax.cfg left as they were\n";
  } else {
    writeFiles(existing, plan, countChanges);
  }
  if (countChanges) {
    outcome += std::string(kConfigFileName) + ":6: entry count " +
               std::to_string(config.entryCount) + (options.dryRun ? ", would be " : ", now ") +
               std::to_string(plan.highestKey) + "\n";
  }
  if (!writeStandardOutput(importReport(plan, options.verbose, outcome))) {
    std::string done = "the import is done";
    if (!options.dryRun && (!plan.added.empty() || countChanges)) {
      done += !plan.added.empty() && countChanges
                  ? std::string(" (") + kEntryFileName + " and " + kConfigFileName + " hold it)"
                  : std::string(" (") + (countChanges ? kConfigFileName : kEntryFileName) +
                        " holds it)";
    }
    throw Failure(done + ", but its report cannot be written to standard output");
  }
}

}  // namespace

void importMaxims(const ImportOptions& options) {
  if (options.sources.empty())
    throw Failure("--import needs a file to read, or - for standard input");
  importSteps(options);
}

}  // namespace sagmax
