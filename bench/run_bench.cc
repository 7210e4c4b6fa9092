// Whole runs of the built sagmax, as cron starts them: on the shipped sample files, and on the
// largest entry file the format is made for (every number from 1 to 32767 with its entry,
// about 6 MB, and 32767 on line 6). The entry file is read whole on every run, so the second
// row over the first is what a large file costs a run; the target is at most 1.6 times.
// Beside them, sagmax --check and sagmax --preview 3 on the sample files: the targets are at most
// 6 and 3 times the sample run.
//
// Each run is a new process in a scratch directory with standard input and output on
// /dev/null and no controlling terminal, and must end with status 0.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

constexpr int kEntries = 32767;

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Every entry number once, each with three text lines of ordinary length, an attribution and a
// blank line.
std::string largeEntryFile() {
  static constexpr std::string_view kTexts[] = {
      "Early to bed and early to rise makes a man wise.",
      "Well done is better than well said.",
      "Lost time is never found again.",
      "A small leak will sink a great ship, they say.",
      "Little strokes fell great oaks.",
  };
  std::string bytes;
  for (int n = 1; n <= kEntries; ++n) {
    bytes += std::to_string(n) + ":\r\n";
    for (int line = 0; line != 3; ++line) {
      bytes += kTexts[(n + line) % std::size(kTexts)];
      bytes += "\r\n";
    }
    bytes += "Poor Richard\r\n\r\n";
  }
  return bytes;
}

// A scratch directory with the shipped files, and for the large case the large entry file and
// its count on line 6.
class RunDirectory {
 public:
  explicit RunDirectory(bool large) {
    std::string pattern = (std::filesystem::temp_directory_path() / "sagmax-run-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    const std::filesystem::path data = SAGMAX_DATA_DIR;
    for (const char* name : {"sagmax.cfg", "sagmax.dat", "sagmax.nfo"}) {
      std::filesystem::copy_file(data / name, path_ / name);
    }
    if (large) {
      writeFile(path_ / "sagmax.dat", largeEntryFile());
      std::string config = readFile(path_ / "sagmax.cfg");
      const std::size_t line6 = config.rfind("81\r\n");
      if (line6 == std::string::npos) throw std::runtime_error("sample sagmax.cfg changed");
      config.replace(line6, 2, std::to_string(kEntries));
      writeFile(path_ / "sagmax.cfg", config);
    }
  }
  RunDirectory(const RunDirectory&) = delete;
  RunDirectory& operator=(const RunDirectory&) = delete;
  ~RunDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// One run of sagmax in directory, with option and its argument when they are given, waited for;
// returns the processor time it took, in milliseconds, user and system together.
double runOnce(const std::filesystem::path& directory, const char* option = nullptr,
               const char* argument = nullptr) {
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::chdir(directory.c_str()) != 0 || ::setsid() < 0) ::_exit(126);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::execl(SAGMAX_PROGRAM, "sagmax", option, argument, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    throw std::runtime_error("a run of sagmax failed");
  }
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs sagmax as the benchmark's loop asks, and counts the runs' own processor time beside the
// wall-clock time: on a shared machine the disk and the other load weigh on the second, and most
// on the run, which alone writes files.
void timeRuns(benchmark::State& state, const std::filesystem::path& directory,
              const char* option = nullptr, const char* argument = nullptr) {
  double processorMs = 0;
  for (auto _ : state) processorMs += runOnce(directory, option, argument);
  state.counters["run_cpu_ms"] =
      benchmark::Counter(processorMs, benchmark::Counter::kAvgIterations);
}

void BM_Run(benchmark::State& state) {
  const RunDirectory directory(state.range(0) != 0);
  // The first run writes the screens and puts the files in the page cache.
  runOnce(directory.path());
  timeRuns(state, directory.path());
  state.SetLabel(state.range(0) != 0 ? "32767 entries" : "sample files");
}
BENCHMARK(BM_Run)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The check's report and the preview's page go to /dev/null with the run's standard output.
void BM_Check(benchmark::State& state) {
  const RunDirectory directory(false);
  runOnce(directory.path(), "--check");
  timeRuns(state, directory.path(), "--check");
  state.SetLabel("sample files");
}
BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Preview(benchmark::State& state) {
  const RunDirectory directory(false);
  runOnce(directory.path(), "--preview", "3");
  timeRuns(state, directory.path(), "--preview", "3");
  state.SetLabel("sample files, entry 3");
}
BENCHMARK(BM_Preview)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
