// Scans the input as an entry file for a key taken from its first byte and checks the Entry
// against the plain model of the lookup: the four lines after the last line that equals the
// key once trimmed of spaces, where a matched entry's own lines are never tested as keys.
//
// Input layout: the low four bits of byte 0 pick the key, "-2:" to "13:", so that the small
// keys a fuzzer writes most easily ("1:", "5:") are the ones looked for, and "3:" is a tail of
// "13:". Bits 4 and 5 of byte 0 may put a run of ordinary filler lines before the rest, so that
// the file grows past the lookup's and the reader's buffers (64 KiB, 256 KiB, 512 KiB less the
// 16-bit offset in bytes 1 and 2) and the fuzzed lines straddle a refill; bits 6 and 7 pick the
// filler's line end. The remaining bytes end the file.
//
// Beside the lookup, the quick scan alone runs on every way of marking its windows that the
// processor has (plain words, SSE2, AVX2): where it answers, it must answer as the model does,
// and where the reader fails, it must not answer at all.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "input/block_marks.h"
#include "input/entry_file.h"
#include "input/quick_scan.h"
#include "model_reader.h"

namespace {

using namespace sagmax;
using namespace sagmax::fuzz;

struct ModelEntry {
  Entry entry;
  std::string failure;
};

ModelEntry modelLookUp(std::string_view contents, std::string_view key) {
  ModelReader reader(contents);
  ModelEntry out;
  while (!reader.atEnd()) {
    const ModelOutcome line = reader.readLine();
    if (!line.failure.empty()) {
      out.failure = line.failure;
      return out;
    }
    if (modelTrim(line.line) != key) continue;
    for (std::string& text : out.entry.lines) {
      const ModelOutcome field = reader.readLine();
      if (!field.failure.empty()) {
        out.failure = field.failure;
        return out;
      }
      text = field.line;
    }
  }
  return out;
}

// Ordinary lines, none a key, exactly size bytes long and ending with a line end.
std::string filler(std::size_t size, std::string_view lineEnd) {
  std::string line(80 - lineEnd.size(), 'f');
  line += lineEnd;
  std::string out;
  out.reserve(size);
  while (size - out.size() > 80) out += line;
  const std::size_t rest = size - out.size();
  if (rest >= lineEnd.size()) {
    out.append(rest - lineEnd.size(), 'f');
    out.append(lineEnd);
  } else {
    out.append(rest, '\n');
  }
  return out;
}

// The file the input stands for: its bytes after the layout bytes, after the filler it asks for.
std::string fileContents(std::string_view input) {
  const auto layout = static_cast<unsigned char>(input[0]);
  const std::size_t fillTo[] = {0, 64 * 1024, 256 * 1024, 512 * 1024};
  const std::size_t base = fillTo[(layout >> 4) & 3];
  if (base == 0 || input.size() < 3) return std::string(input.substr(1));
  const std::string_view lineEnds[] = {"\r\n", "\n", "\r", "\r\n"};
  const std::size_t offset =
      static_cast<unsigned char>(input[1]) | std::size_t{static_cast<unsigned char>(input[2])} << 8;
  return filler(base - offset, lineEnds[layout >> 6]) + std::string(input.substr(3));
}

void checkField(const char* field, const std::string& got, const std::string& want) {
  FUZZ_CHECK(isCleanLine(got), "an entry field holds CR, LF, NUL or Ctrl-Z",
             std::string(field) + " = " + shown(got));
  FUZZ_CHECK(got == want, "an entry field differs from the model",
             std::string(field) + ": got " + shown(got) + ", want " + shown(want));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string key = std::to_string(static_cast<int>(data[0] % 16) - 2) + ":";
  const std::string contents = fileContents({reinterpret_cast<const char*>(data), size});
  const EntryFile file{scratchFile().write(contents)};
  Entry entry;
  const std::string failure = failureOf([&] { entry = file.lookUp(key); });
  if (modelSavedAsUtf16(contents)) {
    FUZZ_CHECK(failure.find(kUtf16Refusal) != std::string::npos,
               "an entry file saved as UTF-16 is read", "key " + key + ": got \"" + failure + "\"");
    return 0;
  }
  const ModelEntry want = modelLookUp(contents, key);
  FUZZ_CHECK(failure == want.failure, "the failure differs from the model",
             "key " + key + ": got \"" + failure + "\", want \"" + want.failure + "\"");
  if (!failure.empty()) {
    // Where the reader fails, the quick scan must have left the file to it, on every way of
    // marking.
    if (QuickScan::fits(key)) {
      for (const MarkPath path : BlockMarker::markPaths()) {
        FUZZ_CHECK(!quickLookUp(file.fileName, key, path), "the quick scan answered a failing file",
                   "key " + key + ", want \"" + want.failure + "\"");
      }
    }
    return 0;
  }
  checkField("text1", entry.lines[0], want.entry.lines[0]);
  checkField("text2", entry.lines[1], want.entry.lines[1]);
  checkField("text3", entry.lines[2], want.entry.lines[2]);
  checkField("attribution", entry.lines[3], want.entry.lines[3]);
  // The lookup's quick scan runs on one way of marking its windows, the fastest the processor
  // has; every other way it has must answer the same, or leave the file to the reader.
  if (!QuickScan::fits(key)) return 0;
  for (const MarkPath path : BlockMarker::markPaths()) {
    const std::optional<Entry> quick = quickLookUp(file.fileName, key, path);
    if (!quick) continue;
    checkField("text1 (one way of marking)", quick->lines[0], want.entry.lines[0]);
    checkField("text2 (one way of marking)", quick->lines[1], want.entry.lines[1]);
    checkField("text3 (one way of marking)", quick->lines[2], want.entry.lines[2]);
    checkField("attribution (one way of marking)", quick->lines[3], want.entry.lines[3]);
  }
  return 0;
}
