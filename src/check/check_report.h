#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "text/code_page.h"

namespace sagmax {

// Where a report line points: a file and, when it is about one line of it, that line's number
// (0 for the file as a whole).
struct Place {
  std::string_view file;
  std::uint64_t line = 0;
};

// The report of sagmax --check, one line at a time in the form compilers use, so that an editor
// can jump to each place: "sagmax.dat:12: error: ...". Lines go to the sink as they come, so a
// report on a huge file needs no memory for the findings already made.
class CheckReport {
 public:
  // Takes each finished line, without its line end.
  using Sink = std::function<void(std::string_view line)>;

  explicit CheckReport(Sink sink);

  // Says what was read, with no finding in it.
  void say(Place place, std::string_view text);
  // A finding that makes a run fail, or shows a caller a blank or wrong screen.
  void error(Place place, std::string_view text);
  // A finding with which a run works, but probably not as the operator meant.
  void warning(Place place, std::string_view text);
  // Advice that follows from the findings; counted as neither.
  void note(Place place, std::string_view text);
  // The last line: how many errors and warnings there were.
  void finish();

  int errors() const { return errors_; }
  int warnings() const { return warnings_; }

  // The code page the board's callers see, in which the report shows them text (437 unless
  // the operator names another).
  CodePage callersCodePage() const { return callersCodePage_; }
  void setCallersCodePage(CodePage page) { callersCodePage_ = page; }

 private:
  void put(Place place, std::string_view label, std::string_view text);

  Sink sink_;
  int errors_ = 0;
  int warnings_ = 0;
  CodePage callersCodePage_ = CodePage::k437;
};

// Bytes from a file in double quotes, so spaces at either end show; control bytes, which would
// act on the operator's terminal, are written as \xNN.
std::string quotedText(std::string_view bytes);

// "1 error", "2 errors": a count and a noun, in the plural unless the count is one.
std::string counted(std::uint64_t count, std::string_view noun);

}  // namespace sagmax
