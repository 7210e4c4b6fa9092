#include "platform/ending_signals_held.h"

namespace sagmax {

// Windows sends no ending signals: Ctrl-Break only sets the flag that the run polls, and
// TerminateProcess cannot be held off.
struct EndingSignalsHeld::Before {};

EndingSignalsHeld::EndingSignalsHeld() = default;

EndingSignalsHeld::~EndingSignalsHeld() = default;

void EndingSignalsHeld::release() { released_ = true; }

}  // namespace sagmax
