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
  try {
    checkBodyFile(own);
  } catch (const Failure& failure) {
    report.error(place, std::string(failure.what()) + "; every run fails before writing a screen");
    return;
  }
  // The body is made, and removed again, in the current folder whatever the screens' paths.
  if (!inspectPath(directoryOf(rip.bodyName)).writable) {
    report.error(place,
                 "the current folder is not writable, so a run can neither make nor remove " +
                     rip.bodyName + " there; every run fails writing the RIP screen");
    return;
  }
  if (own.body.identity.exists() && !inspectPath(rip.bodyName).writable) {
    report.say(place,
               "a leftover that this user may not write; a run removes it and makes it anew");
  }
}

}  // namespace sagmax
