#include <memory>

#include "platform/terminal.h"
#include "run/run_sequence.h"

// sagmax takes no arguments and asks nothing, so a batch file, cron or a BBS event can run it.
int main() {
  std::unique_ptr<sagmax::Terminal> terminal = sagmax::openProcessTerminal();
  const sagmax::ExitStatus status = sagmax::RunSequence(*terminal);
  // Destroying the terminal gives back its modes and cursor before the process ends.
  terminal.reset();
  return status;
}
