#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "check/check_report.h"
#include "check/file_check.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"
#include "run/run_sequence.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: sagmax [--check | --help | --version]\n"
    "Picks one maxim at random from sagmax.dat and writes it into the MONO, ANSI and RIP\n"
    "screens that sagmax.cfg names. Both files, and the RIP header sagmax.nfo, are read\n"
    "from the current directory: run it from the BBS's text directory.\n"
    "\n"
    "  --check    check sagmax.cfg, sagmax.dat and sagmax.nfo as a run would read them,\n"
    "             report what is wrong, and exit; exit status 1 when there is an error\n"
    "             (a pick whose run fails or shows other lines than written under its\n"
    "             key); a warning is what works now but is likely unintended\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Any other argument is ignored. Exit status: 0 good run, 1 error, 130 break key,\n"
    "128+N ended by signal N. See sagmax(1).\n";

constexpr std::string_view kVersion = "sagmax " SAGMAX_VERSION "\n";

// Writes an answer to --help or --version; a failed write (a full disk, a closed pipe) is an
// error like any other.
int answer(std::string_view text) {
  if (sagmax::writeStandardOutput(text)) return sagmax::ExitSuccess;
  sagmax::writeStandardError("sagmax: cannot write to standard output\n");
  return sagmax::ExitFailure;
}

// Prints the report of sagmax --check as it comes, a buffer at a time, so a huge entry file's
// findings need no memory; the status says whether any error was found.
int check() {
  constexpr std::size_t kFlushAt = 64 * 1024;
  std::string pending;
  bool written = true;
  auto flush = [&] {
    written = sagmax::writeStandardOutput(pending) && written;
    pending.clear();
  };
  sagmax::CheckReport report([&](std::string_view line) {
    pending.append(line).push_back('\n');
    if (pending.size() >= kFlushAt) flush();
  });
  try {
    sagmax::checkFiles(report);
  } catch (const std::exception& error) {
    // Every failure to read a file is a finding; this is running out of memory, say.
    flush();
    sagmax::writeStandardError("sagmax: internal error: " + std::string(error.what()) + "\n");
    return sagmax::ExitFailure;
  }
  flush();
  if (!written) {
    sagmax::writeStandardError("sagmax: cannot write to standard output\n");
    return sagmax::ExitFailure;
  }
  return report.errors() == 0 ? sagmax::ExitSuccess : sagmax::ExitFailure;
}

}  // namespace

// sagmax asks nothing, so a batch file, cron or a BBS event can run it. It looks only for
// --check, --help and --version, before the terminal is opened, so answering them touches
// neither the terminal nor any file (--check only reads); every other argument is ignored, as
// older batch files expect.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check") == 0) return check();
    if (std::strcmp(argv[i], "--help") == 0) return answer(kUsage);
    if (std::strcmp(argv[i], "--version") == 0) return answer(kVersion);
  }
  std::unique_ptr<sagmax::Terminal> terminal = sagmax::openProcessTerminal();
  const sagmax::ExitStatus status = sagmax::RunSequence(*terminal);
  // Destroying the terminal gives back its modes and cursor before the process ends.
  terminal.reset();
  return status;
}
