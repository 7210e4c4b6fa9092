// Scans the input as an entry file for a key taken from its first byte and checks the Entry
// against the plain model of the lookup: the four lines after the last line that equals the
// key once trimmed of spaces, where a matched entry's own lines are never tested as keys.
//
// Input layout: byte 0 picks the key, "-2:" to "13:", so that the small keys a fuzzer writes
// most easily ("1:", "5:") are the ones looked for; the bytes after it are the file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "input/entry_file.h"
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
    for (std::string* text :
         {&out.entry.text1, &out.entry.text2, &out.entry.text3, &out.entry.attribution}) {
      const ModelOutcome field = reader.readLine();
      if (!field.failure.empty()) {
        out.failure = field.failure;
        return out;
      }
      *text = field.line;
    }
  }
  return out;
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
  const std::string_view contents(reinterpret_cast<const char*>(data) + 1, size - 1);
  const EntryFile file{scratchFile().write(contents)};
  Entry entry;
  const std::string failure = failureOf([&] { entry = file.lookUp(key); });
  const ModelEntry want = modelLookUp(contents, key);
  FUZZ_CHECK(failure == want.failure, "the failure differs from the model",
             "key " + key + ": got \"" + failure + "\", want \"" + want.failure + "\"");
  if (!failure.empty()) return 0;
  checkField("text1", entry.text1, want.entry.text1);
  checkField("text2", entry.text2, want.entry.text2);
  checkField("text3", entry.text3, want.entry.text3);
  checkField("attribution", entry.attribution, want.entry.attribution);
  return 0;
}
