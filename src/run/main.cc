#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "check/check_report.h"
#include "check/file_check.h"
#include "import/import_run.h"
#include "platform/break_signal.h"
#include "platform/failure.h"
#include "platform/program_arguments.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"
#include "platform/usage_ending.h"
#include "platform/write_signals.h"
#include "preview/preview_run.h"
#include "run/run_sequence.h"
#include "sagmax_build.h"
#include "text/code_page.h"
#include "text/text_encoding.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: sagmax [--check [--code-page N] | --help | --version]\n"
    "       sagmax --import [--code-page N] [--rot13] [--dry-run] [--verbose]\n"
    "                       [--from NAME] [--lines] FILE...\n"
    "       sagmax --preview [N] [--code-page N] > FILE.html\n"
    "Picks one maxim at random from sagmax.dat and writes it into the MONO, ANSI and RIP\n"
    "screens that sagmax.cfg names. Both files, and the RIP header sagmax.nfo, are read\n"
    "from the current directory: run it from the BBS's text directory.\n"
    "\n"
    "  --check    check sagmax.cfg, sagmax.dat and sagmax.nfo as a run would read them,\n"
    "             report what is wrong, and exit; exit status 1 when there is an error\n"
    "             (a pick whose run fails or shows other lines than written under its\n"
    "             key); a warning is what works now but is likely unintended\n"
    "  --import   add the quotes in FILE... (fortune files, or paragraphs; - reads\n"
    "             standard input) to sagmax.dat as numbered entries in the board's\n"
    "             code page, and make line 6 of sagmax.cfg the new highest number;\n"
    "             a file that is not text is named and skipped\n"
    "  --code-page N\n"
    "             with --import, --check or --preview: the code page callers\n"
    "             see: 437 (the default, English), 850 (Western Europe), 852\n"
    "             (Central Europe), 865 (Nordic) or 866 (Cyrillic); an imported\n"
    "             quote with letters it lacks is skipped, accents apart\n"
    "  --from NAME\n"
    "             with --import: the encoding of the files after it, as iconv names\n"
    "             it: UTF-8, UTF-16LE, UTF-16BE, CP437, CP850, CP852, CP865, CP866,\n"
    "             WINDOWS-1250, WINDOWS-1251, WINDOWS-1252, ISO-8859-1, ISO-8859-2,\n"
    "             ISO-8859-3, ISO-8859-5, ISO-8859-15, KOI8-R or KOI8-U; without it,\n"
    "             UTF-8 and UTF-16 are known by their bytes and an 8-bit encoding\n"
    "             from the text, which the report names (\"FILE: read as CP850\");\n"
    "             a file it cannot tell is named with the --from to use, and skipped\n"
    "  --lines    with --import: each line of the files after it is one quote, an\n"
    "             attribution after \" -- \" or a dash at its end\n"
    "  --rot13    with --import: decode the quotes from ROT13 (a fortune file whose\n"
    "             strfile index says it is rotated is decoded anyway)\n"
    "  --preview  write to standard output an HTML page of the MONO, ANSI and RIP\n"
    "             screens that a run picking entry N writes (without N, the entry a\n"
    "             run would pick now), as callers see them; writes no file\n"
    "  --dry-run  with --import: print the report and write nothing\n"
    "  --verbose  with --import: list every quote not added, by file:line, with its\n"
    "             first words\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n";

constexpr std::string_view kVersion = "sagmax " SAGMAX_VERSION "\n";

[[noreturn]] void failToWriteStandardOutput() {
  throw sagmax::Failure("cannot write to standard output");
}

// Runs one mode other than the run itself, which has its console and its error exit. The break
// key only sets a flag that the mode polls, and a write to a closed pipe or past a file-size
// limit fails with the system's reason instead of ending the program; what the mode throws is
// one cause line on standard error. interrupted is that line after the break key.
int runMode(std::string_view interrupted, const std::function<sagmax::ExitStatus()>& mode) {
  auto reportCause = [](std::string_view cause) {
    sagmax::writeStandardError("sagmax: " + std::string(cause) + "\n");
  };
  try {
    sagmax::installBreakHandler();
    sagmax::makeWriteLimitsErrors();
    return mode();
  } catch (const sagmax::Failure& failure) {
    reportCause(failure.what());
    return sagmax::ExitFailure;
  } catch (const sagmax::BreakRequested&) {
    reportCause(interrupted);
    return sagmax::ExitInterrupted;
  } catch (const std::exception& error) {
    // Running out of memory, say.
    reportCause("internal error: " + std::string(error.what()));
    return sagmax::ExitFailure;
  }
}

constexpr std::string_view kInterrupted = "interrupted";

// Writes an answer to --help or --version; a failed write (a full disk, a closed pipe) is an
// error like any other.
int answer(std::string_view text) {
  return runMode(kInterrupted, [&] {
    if (!sagmax::writeStandardOutput(text)) failToWriteStandardOutput();
    return sagmax::ExitSuccess;
  });
}

// The board's code page from "--code-page N" (or "--code-page=N") at argv[i], which is moved
// past the number; nothing when argv[i] is not that option, and a cause when N is not one of
// the code pages.
struct CodePageOption {
  bool given = false;
  std::optional<sagmax::CodePage> page;
};

CodePageOption codePageOption(int argc, char** argv, int& i) {
  const std::string_view argument = argv[i];
  std::string_view number;
  if (argument == "--code-page") {
    if (i + 1 >= argc) return {true, std::nullopt};
    number = argv[++i];
  } else if (argument.starts_with("--code-page=")) {
    number = argument.substr(std::string_view("--code-page=").size());
  } else {
    return {};
  }
  return {true, sagmax::codePageNamed(number)};
}

[[noreturn]] void badCodePage() {
  throw sagmax::Failure("--code-page takes 437, 850, 852, 865 or 866");
}

// Prints the report of sagmax --check as it comes, a buffer at a time, so a huge entry file's
// findings need no memory; the status says whether any error was found. --code-page N shows
// lines as that code page's callers see them.
sagmax::ExitStatus check(int argc, char** argv) {
  std::optional<sagmax::CodePage> callersCodePage;
  for (int i = 1; i < argc; ++i) {
    if (const CodePageOption option = codePageOption(argc, argv, i); option.given) {
      if (!option.page) badCodePage();
      callersCodePage = option.page;
    }
  }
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
  if (callersCodePage) report.setCallersCodePage(*callersCodePage);
  // Every failure to read a file is a finding; what is thrown is running out of memory, say,
  // after the findings so far.
  try {
    sagmax::checkFiles(report);
  } catch (...) {
    flush();
    throw;
  }
  flush();
  if (!written) failToWriteStandardOutput();
  return report.errors() == 0 ? sagmax::ExitSuccess : sagmax::ExitFailure;
}

// sagmax --import: every argument but the import's own options names a source.
sagmax::ExitStatus import(int argc, char** argv) {
  sagmax::ImportOptions options;
  std::optional<sagmax::TextEncoding> from;
  bool oneQuoteALine = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--import") continue;
    if (argument == "--from" || argument.starts_with("--from=")) {
      std::string_view name;
      if (argument == "--from") {
        if (i + 1 < argc) name = argv[++i];
      } else {
        name = argument.substr(std::string_view("--from=").size());
      }
      from = sagmax::textEncodingNamed(name);
      if (!from) {
        throw sagmax::Failure("--from takes the name of an encoding: " +
                              sagmax::knownEncodingNames());
      }
    } else if (const CodePageOption option = codePageOption(argc, argv, i); option.given) {
      if (!option.page) badCodePage();
      options.codePage = *option.page;
    } else if (argument == "--dry-run") {
      options.dryRun = true;
    } else if (argument == "--verbose") {
      options.verbose = true;
    } else if (argument == "--rot13") {
      options.rot13 = true;
    } else if (argument == "--lines") {
      oneQuoteALine = true;
    } else {
      options.sources.push_back(sagmax::SourceName{std::string(argument), from, oneQuoteALine});
    }
  }
  sagmax::importMaxims(options);
  return sagmax::ExitSuccess;
}

// sagmax --preview [N] [--code-page N]: the entry number is the first argument after --preview
// that is not the code page.
sagmax::ExitStatus preview(int argc, char** argv, int at) {
  sagmax::CodePage page = sagmax::CodePage::k437;
  std::optional<std::string_view> entryNumber;
  for (int i = 1; i < argc; ++i) {
    if (const CodePageOption option = codePageOption(argc, argv, i); option.given) {
      if (!option.page) badCodePage();
      page = *option.page;
    } else if (i > at && !entryNumber) {
      entryNumber = argv[i];
    }
  }
  sagmax::previewScreens(entryNumber, page);
  return sagmax::ExitSuccess;
}

}  // namespace

// sagmax asks nothing, so a batch file, cron or a BBS event can run it. It looks only for
// --check, --import, --preview, --help and --version, before the terminal is opened, so
// answering them leaves the terminal alone and touches no file (--check and --preview only read,
// --import writes only the entry file and line 6 of the configuration); every other argument is
// ignored, as older batch files expect.
int main(int argc, char** given) {
  // Before any file is opened, so that no file of the run can take a standard stream's place.
  if (!sagmax::openClosedStandardStreams()) return sagmax::ExitFailure;
  // A file named on the command line is read as a path in sagmax.cfg is.
  sagmax::ProgramArguments arguments(argc, given);
  char** const argv = arguments.values();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check") == 0) {
      return runMode(kInterrupted, [&] { return check(argc, argv); });
    }
    if (std::strcmp(argv[i], "--import") == 0) {
      return runMode("interrupted; sagmax.dat and sagmax.cfg left as they were",
                     [&] { return import(argc, argv); });
    }
    if (std::strcmp(argv[i], "--preview") == 0) {
      return runMode(kInterrupted, [&] { return preview(argc, argv, i); });
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      return answer(std::string(kUsage).append(sagmax::usageEnding()));
    }
    if (std::strcmp(argv[i], "--version") == 0) return answer(kVersion);
  }
  std::unique_ptr<sagmax::Terminal> terminal = sagmax::openProcessTerminal();
  const sagmax::ExitStatus status = sagmax::RunSequence(*terminal);
  // Destroying the terminal gives back its modes and cursor before the process ends.
  terminal.reset();
  return status;
}
