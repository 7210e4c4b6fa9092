#include "platform/write_signals.h"

namespace sagmax {

// Windows sends no signal for either: the write fails by itself.
void makeWriteLimitsErrors() {}

}  // namespace sagmax
