// Drives TextLineReader with a sequence of readLine, atEnd and readNumber calls chosen by the
// input and checks every result against the plain model of the reading rules.
//
// Input layout: byte 0 is the number k of operation bytes that follow (at most what is left);
// each operation byte picks one call; the bytes after them are the file's contents. When the
// operations are used up the harness reads lines to the end, as the entry lookup does, and
// checks that the reader then stays at its end.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "model_reader.h"
#include "platform/file.h"
#include "text/line_reader.h"

namespace {

using namespace sagmax;
using namespace sagmax::fuzz;

enum Operation { kReadLine, kReadLineInto, kReadNumber, kAtEnd };

// Checks one line against the rules every delivered line keeps, and against the model's.
void checkLine(const std::string& line, const ModelOutcome& want) {
  FUZZ_CHECK(isCleanLine(line), "a line holds CR, LF, NUL or Ctrl-Z", shown(line));
  FUZZ_CHECK(line.size() <= kMaxLineLength, "a line is longer than 32,766 bytes",
             std::to_string(line.size()));
  FUZZ_CHECK(line == want.line, "readLine differs from the model",
             "got " + shown(line) + ", want " + shown(want.line));
}

// Runs one operation on both readers; false once a failure ended the run, as it would end the
// program's.
bool step(Operation operation, TextLineReader& reader, ModelReader& model, std::string& reused) {
  if (operation == kAtEnd) {
    const bool got = reader.atEnd();
    FUZZ_CHECK(got == model.atEnd(), "atEnd differs from the model", got ? "true" : "false");
    return true;
  }
  ModelOutcome want;
  std::string line;
  std::int16_t number = 0;
  std::string failure;
  if (operation == kReadNumber) {
    want = model.readNumber();
    failure = failureOf([&] { number = reader.readNumber(); });
  } else if (operation == kReadLine) {
    want = model.readLine();
    failure = failureOf([&] { line = reader.readLine(); });
  } else {
    want = model.readLine();
    failure = failureOf([&] { reader.readLine(reused); });
    line = reused;
  }
  FUZZ_CHECK(failure == want.failure, "the failure differs from the model",
             "got \"" + failure + "\", want \"" + want.failure + "\"");
  if (!failure.empty()) return false;
  if (operation == kReadNumber) {
    FUZZ_CHECK(number == want.number, "readNumber differs from the model",
               "got " + std::to_string(number) + ", want " + std::to_string(want.number));
  } else {
    checkLine(line, want);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t operations = input.empty() ? 0 : std::min<std::size_t>(data[0], size - 1);
  const std::string_view program = input.substr(input.empty() ? 0 : 1, operations);
  const std::string_view contents = input.substr(input.empty() ? 0 : 1 + operations);

  TextLineReader reader(openRead(scratchFile().write(contents)));
  if (modelSavedAsUtf16(contents)) {
    const std::string failure = failureOf([&] { reader.atEnd(); });
    FUZZ_CHECK(failure.find(kUtf16Refusal) != std::string::npos, "a file saved as UTF-16 is read",
               shown(contents));
    return 0;
  }
  ModelReader model(contents);
  std::string reused = "left over from an earlier line";
  for (const char byte : program) {
    if (!step(static_cast<Operation>(static_cast<unsigned char>(byte) % 4), reader, model,
              reused)) {
      return 0;
    }
  }
  // Every line ends at least one byte on, so the reader must reach its end within this many.
  for (std::size_t lines = 0; !reader.atEnd(); ++lines) {
    FUZZ_CHECK(lines <= contents.size(), "the reader never reaches its end", "");
    if (!step(kReadLineInto, reader, model, reused)) return 0;
  }
  FUZZ_CHECK(model.atEnd(), "the reader ends before the model", "");
  for (const Operation operation : {kAtEnd, kReadLine, kReadNumber, kAtEnd}) {
    step(operation, reader, model, reused);
  }
  reader.close();
  return 0;
}
