#pragma once

namespace sagmax {

// The operator's break key (SIGINT on a terminal) only sets a flag; the run polls it between
// operations and then takes the break sequence.
void installBreakHandler();

// True once the break key has been pressed.
bool breakPressed();

// Throws BreakRequested when the break key has been pressed.
void pollBreak();

// Forgets an earlier break; for tests.
void resetBreak();

// Presses the break key as the system delivers it (SIGINT, or the console's Ctrl-Break event on
// Windows), through the handler installed above; for tests.
void pressBreakKey();

}  // namespace sagmax
