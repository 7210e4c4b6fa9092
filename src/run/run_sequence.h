#pragma once

#include "platform/failure.h"
#include "session/exit_status.h"
#include "run/operator_console.h"

namespace sagmax {

// One whole run, in its fixed order, with every failure leading to the one error exit.
ExitStatus RunSequence(Terminal& terminal);

// Shows the error notice, pauses, and gives the failure's exit status. When standard error is
// not a terminal (cron mail, a log), it also writes there what failed and why.
ExitStatus ErrorExit(OperatorConsole& console, const Failure& failure);

// The break sequence: the break texts and, at a terminal, the wait for a key.
ExitStatus BreakExit(OperatorConsole& console);

}  // namespace sagmax
