#include "preview/preview_run.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "input/config.h"
#include "input/entry_file.h"
#include "input/entry_picker.h"
#include "input/pick_range.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/standard_streams.h"
#include "preview/preview_page.h"
#include "screens/ansi_screen_writer.h"
#include "screens/mono_screen_writer.h"
#include "screens/rip_screen_builder.h"
#include "screens/screen_destinations.h"
#include "screens/screen_file.h"
#include "screens/screen_set.h"
#include "text/number_item.h"

namespace sagmax {
namespace {

// Numbers past this one are held at it: no count reaches it, and it is still a number.
constexpr long kPastEveryEntry = 99999;

// The entry number N names: decimal digits, with a minus for the negative numbers a negative
// entry count picks; a plus sign, spaces or a fraction make it no number, since no key line is
// written so.
std::optional<long> entryNumberOf(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const std::optional<long> value = digitsValue(text, kPastEveryEntry);
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

// The key of the entry to show, after the same reading of the configuration as a run.
std::string keyToShow(std::optional<std::string_view> entryNumber, EntryPicker& picker,
                      const Config& config) {
  if (!entryNumber) return picker.pick(config.entryCount);
  const std::string text(*entryNumber);
  const long number = entryNumberOf(text).value();
  const PickRange range = pickRange(config.entryCount);
  if (!range.holds(static_cast<int>(number))) {
    throw Failure("no run can pick entry " + text + ": with " + std::to_string(config.entryCount) +
                  " entries on line 6 of " + kConfigFileName + ", a run picks from " +
                  range.text());
  }
  return entryKey(static_cast<float>(number));
}

// The failure a run meets with these files before it writes a screen, by the run's own guards
// in the run's order; nothing when a run would write the screens.
std::optional<Failure> runFailure(const Config& config, const RipScreenBuilder& rip) {
  if (std::optional<Failure> failure = screenDestinationsFailure(config, rip)) return failure;
  if (std::optional<Failure> failure = rip.joinFailure(config)) return failure;
  if (std::optional<Failure> failure = rip.headerFailure()) return failure;
  for (const ScreenLine& line : screenLines(config)) {
    if (std::optional<Failure> failure = stagingFailure(line.path, identifyPath(line.path))) {
      return failure;
    }
  }
  return std::nullopt;
}

struct Preview {
  PreviewScreens screens;
  std::optional<Failure> runFailure;
};

Preview readScreens(std::optional<std::string_view> entryNumber, CodePage page) {
  // Seeded when a run would seed, at its start, so the entry without N is the one a run
  // started now shows.
  EntryPicker picker;
  picker.seedFromClock(localTimeOfDay());
  const Config config = readConfig();
  const RipScreenBuilder rip;
  Preview preview{{}, runFailure(config, rip)};
  const std::string key = keyToShow(entryNumber, picker, config);
  const Entry entry = EntryFile{}.lookUp(key);
  PreviewScreens& screens = preview.screens;
  screens.entryKey = key;
  screens.mono = screenText(monoScreenLines(config, entry));
  screens.ansi = screenText(ansiScreenLines(config, entry));
  // Without a header that a run can read, the RIP screen is its body alone.
  screens.rip = rip.headerFailure() ? screenText(ripBodyLines(entry)) : rip.screen(entry);
  screens.monoPath = config.monoPath;
  screens.ansiPath = config.ansiPath;
  screens.ripPath = copyDestination(config.ripCopyTail);
  screens.codePage = page;
  if (preview.runFailure) screens.runFailure = preview.runFailure->what();
  return preview;
}

}  // namespace

void previewScreens(std::optional<std::string_view> entryNumber, CodePage codePage) {
  if (entryNumber && !entryNumberOf(*entryNumber)) {
    throw Failure("--preview wants an entry number, not " + quoted(std::string(*entryNumber)));
  }
  if (standardOutputIsTerminal()) {
    throw Failure(
        "the preview is an HTML page for a browser; send it to a file, for example\n"
        "  sagmax --preview 42 > preview.html");
  }
  const Preview preview = readScreens(entryNumber, codePage);
  if (!writeStandardOutput(previewPage(preview.screens))) {
    throw Failure("cannot write to standard output");
  }
  throwIf(preview.runFailure);
}

}  // namespace sagmax
