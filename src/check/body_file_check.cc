#include "check/body_file_check.h"

#include <string>

#include "platform/failure.h"
#include "platform/path.h"
#include "screens/rip_screen_builder.h"
#include "screens/screen_destinations.h"

namespace sagmax {

void checkBodyFile(CheckReport& report) {
  const RipScreenBuilder rip;
  const OwnFiles own = identifyOwnFiles(rip);
  const Place place{rip.bodyName};
  if (const std::optional<Failure> failure = bodyFileFailure(own)) {
    report.error(place, std::string(failure->what()) + "; every run fails before writing a screen");
    return;
  }
  // Runs join the RIP screen in memory; a body file is only ever a leftover of an older
  // version, which a run removes before it changes a screen.
  if (!own.body.identity.exists()) return;
  if (!inspectPath(directoryOf(rip.bodyName)).writable) {
    report.error(place,
                 "a leftover of an older run in a current folder that is not writable, so a run "
                 "cannot remove it; every run fails before writing a screen");
    return;
  }
  report.say(place, "a leftover of an older run; the next good run removes it");
}

}  // namespace sagmax
