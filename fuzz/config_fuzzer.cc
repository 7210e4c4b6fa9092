// Reads the input as a configuration file and checks the Config against the plain model of
// the reading rules: five whole lines, then the entry count read as a number from the sixth.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "input/config.h"
#include "model_reader.h"

namespace {

using namespace sagmax;
using namespace sagmax::fuzz;

// The model's reading of the file: the Config, or the reason reading it must fail.
struct ModelConfig {
  Config config;
  // Empty means all six reads succeeded. Otherwise config is only partly filled: a failure on the
  // third line leaves systemName and reservedLine set and the later texts untouched.
  std::string failure;
};

ModelConfig modelConfig(std::string_view contents) {
  ModelReader reader(contents);
  ModelConfig out;
  // The order here is the order of the lines in the file, so swapping two pointers would hold a
  // field against the wrong line.
  std::string* const texts[] = {&out.config.systemName, &out.config.reservedLine,
                                &out.config.monoPath, &out.config.ansiPath,
                                &out.config.ripCopyTail};
  for (std::string* text : texts) {
    ModelOutcome line = reader.readLine();
    if (!line.failure.empty()) {
      out.failure = line.failure;
      return out;
    }
    *text = line.line;
  }
  // The number is copied even when this read fails; the harness returns on a failure before it
  // compares any field.
  const ModelOutcome count = reader.readNumber();
  out.failure = count.failure;
  out.config.entryCount = count.number;
  return out;
}

// Equality alone would pass a stray CR that the reader and the model both kept, so the text is
// first tested on its own.
void checkText(const char* field, const std::string& got, const std::string& want) {
  FUZZ_CHECK(isCleanLine(got), "a configuration text holds CR, LF, NUL or Ctrl-Z",
             std::string(field) + " = " + shown(got));
  FUZZ_CHECK(got == want, "a configuration text differs from the model",
             std::string(field) + ": got " + shown(got) + ", want " + shown(want));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view contents(reinterpret_cast<const char*>(data), size);
  const std::string& name = scratchFile().write(contents);
  Config config;
  const std::string failure = failureOf([&] { config = readConfig(name); });
  // modelConfig has no UTF-16 case, so such input is settled before the model runs, by finding the
  // refusal within the message.
  if (modelSavedAsUtf16(contents)) {
    FUZZ_CHECK(failure.find(kUtf16Refusal) != std::string::npos,
               "a configuration saved as UTF-16 is read", "got \"" + failure + "\"");
    return 0;
  }
  const ModelConfig want = modelConfig(contents);
  // Two empty strings agree that the file is readable; a refusal by one side only, or for another
  // reason, stops the run.
  FUZZ_CHECK(failure == want.failure, "the failure differs from the model",
             "got \"" + failure + "\", want \"" + want.failure + "\"");
  // After a matching failure config was never assigned, so there are no fields to compare.
  if (!failure.empty()) return 0;
  checkText("systemName", config.systemName, want.config.systemName);
  checkText("reservedLine", config.reservedLine, want.config.reservedLine);
  checkText("monoPath", config.monoPath, want.config.monoPath);
  checkText("ansiPath", config.ansiPath, want.config.ansiPath);
  checkText("ripCopyTail", config.ripCopyTail, want.config.ripCopyTail);
  FUZZ_CHECK(config.entryCount == want.config.entryCount, "entryCount differs from the model",
             "got " + std::to_string(config.entryCount) + ", want " +
                 std::to_string(want.config.entryCount));
  return 0;
}
