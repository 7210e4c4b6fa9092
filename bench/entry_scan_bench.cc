// The entry-file scan alone, in bytes per second, so that a change to the reader or the lookup
// can be judged in seconds rather than through whole runs.
//
// The file scanned is the one SAGMAX_BENCH_FILE names (bench/make_entries.py writes such files,
// its "1:" entry near the end); without it, a 64 MiB file of the same shape, with CR LF line
// ends, is written into a scratch directory and removed at the end. Either way the file is read
// once before timing, so the figures are those of a page-cached file.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "input/block_marks.h"
#include "input/entry_file.h"
#include "input/quick_scan.h"
#include "platform/file.h"
#include "text/line_reader.h"
#include "text/trim.h"

namespace {

using sagmax::Entry;
using sagmax::EntryFile;
using sagmax::TextLineReader;

constexpr std::uintmax_t kDefaultSize = 64u << 20;
constexpr std::string_view kKey = "1:";

// A small stand-in for make_entries.py: numbered entries of three text lines of varied length
// and an attribution, some keys padded with spaces, a blank line after each, and the only "1:"
// entry near the end.
std::string entryFileBytes(std::uintmax_t size) {
  static constexpr std::string_view kTexts[] = {
      "Early to bed and early to rise",
      "makes a man healthy, wealthy and wise.",
      "Well done is better than well said.",
      "Lost time is never found again.",
      "A small leak will sink a great ship.",
      "Three may keep a secret,",
      "if two of them are dead.",
      "He that lies down with dogs shall rise up with fleas; so.",
      "Haste makes waste.",
      "  Little strokes fell great oaks.",
      "An investment in knowledge pays the best interest.",
      "Never leave that till tomorrow",
  };
  static constexpr std::string_view kNames[] = {"Benjamin Franklin", "Confucius", "Seneca",
                                                "Old proverb", "A caller from node 2"};
  std::string bytes;
  bytes.reserve(size);
  const std::string last = "1:\r\nThe last entry\r\nis the one\r\nlooked for.\r\nThe sysop\r\n\r\n";
  for (unsigned n = 0; bytes.size() + 400 + last.size() < size; ++n) {
    std::string key = std::to_string(2 + n % 29999) + ":";
    if (n % 7 == 0) key = "  " + key;
    if (n % 11 == 0) key += " ";
    bytes += key + "\r\n";
    for (unsigned line = 0; line != 3; ++line) {
      bytes += kTexts[(n * 5 + line * 3) % std::size(kTexts)];
      bytes += "\r\n";
    }
    bytes += kNames[n % std::size(kNames)];
    bytes += "\r\n\r\n";
  }
  bytes += last;
  bytes.append(size - bytes.size() - 2, '-');
  bytes += "\r\n";
  return bytes;
}

// The file the benchmarks scan: the named one, or a generated one removed at the end.
class ScannedFile {
 public:
  ScannedFile() {
    if (const char* named = std::getenv("SAGMAX_BENCH_FILE"); named != nullptr && *named != 0) {
      name_ = named;
    } else {
      std::string pattern =
          (std::filesystem::temp_directory_path() / "sagmax-bench-XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
      scratch_ = pattern;
      name_ = (scratch_ / "sagmax.dat").string();
      const std::string bytes = entryFileBytes(kDefaultSize);
      std::ofstream out(name_, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      out.close();
      if (!out) throw std::runtime_error("cannot write " + name_);
    }
    size_ = std::filesystem::file_size(name_);
    // One read ahead of the timing, so every timed scan finds the file in the page cache.
    sagmax::File file = sagmax::openRead(name_);
    std::string buffer(1 << 20, '\0');
    while (file.read(buffer.data(), buffer.size()) != 0) {
    }
    file.close();
  }
  ScannedFile(const ScannedFile&) = delete;
  ScannedFile& operator=(const ScannedFile&) = delete;
  ~ScannedFile() {
    std::error_code ignored;
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ignored);
  }

  const std::string& name() const { return name_; }
  std::int64_t size() const { return static_cast<std::int64_t>(size_); }

 private:
  std::filesystem::path scratch_;
  std::string name_;
  std::uintmax_t size_ = 0;
};

const ScannedFile& scannedFile() {
  static const ScannedFile file;
  return file;
}

// The lookup as a run makes it: the whole file for the key "1:".
void BM_LookUp(benchmark::State& state) {
  const ScannedFile& file = scannedFile();
  const EntryFile entries{file.name()};
  for (auto _ : state) {
    Entry entry = entries.lookUp(kKey);
    benchmark::DoNotOptimize(entry);
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_LookUp)->Unit(benchmark::kMillisecond);

// The same scan line by line through the TextLineReader: every line read, trimmed and compared,
// which is what a file the quick scan leaves to the reader costs.
void BM_ReadLine(benchmark::State& state) {
  const ScannedFile& file = scannedFile();
  std::string line;
  for (auto _ : state) {
    TextLineReader reader(sagmax::openReadShared(file.name()));
    std::int64_t matches = 0;
    while (!reader.atEnd()) {
      reader.readLine(line);
      matches += sagmax::trim(line) == kKey;
    }
    reader.close();
    benchmark::DoNotOptimize(matches);
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_ReadLine)->Unit(benchmark::kMillisecond);

// The marks alone over one window of the file held in memory, for each way of finding them this
// processor has: what the scan adds to reading the file.
void BM_MarkWindow(benchmark::State& state) {
  const auto path = static_cast<sagmax::MarkPath>(state.range(0));
  const ScannedFile& file = scannedFile();
  std::string window(2 + sagmax::kQuickScanWindow, '\n');
  {
    sagmax::File in = sagmax::openRead(file.name());
    window.resize(2 + in.read(window.data() + 2, sagmax::kQuickScanWindow));
    in.close();
  }
  const sagmax::BlockMarker marker(kKey, path);
  for (auto _ : state) {
    std::int64_t marked = 0;
    const char* const end = window.data() + window.size();
    for (const char* at = window.data() + 2; at != end;) {
      sagmax::BlockMarks marks;
      at = marker.find(at, end, marks);
      if (end - at < std::ptrdiff_t{sagmax::kMarkBlockSize}) break;
      marked += marks.keyEnds != 0;
      at += sagmax::kMarkBlockSize;
    }
    benchmark::DoNotOptimize(marked);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(window.size() - 2));
  static constexpr const char* kNames[] = {"plain", "SSE2", "AVX2"};
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_MarkWindow)->Apply([](benchmark::internal::Benchmark* b) {
  for (const sagmax::MarkPath path : sagmax::BlockMarker::markPaths()) {
    b->Arg(static_cast<int>(path));
  }
});

}  // namespace

BENCHMARK_MAIN();
