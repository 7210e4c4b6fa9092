#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace sagmax {

// Why something failed, as the parts that turn a failure into a finding (sagmax --check) tell
// them apart.
enum class FailureCause {
  // The system refused (the reason is its own text), or the program found something wrong that
  // its text says in full.
  kOther,
  // A text file ended where a line or a number was still to come: "input past end".
  kPastEnd,
  // A line longer than the reader takes: "line too long".
  kLineTooLong,
  // A number outside the signed 16-bit range: "overflow".
  kOverflow,
};

// The program's one way of failing: what failed and why, and always a cause to show. A mode
// ends on it in one place: the run in its error exit, every other mode in the one wrapper of
// main(), which prints the cause line. Elsewhere it is caught only to add to its cause, to put
// things back as they were, or where a guard gives it as its verdict (see throwIf).
class Failure : public std::runtime_error {
 public:
  // An empty reason makes this a failure of one text, what.
  Failure(std::string what, std::string reason);
  // A failure of the reading rules, whose reason is the cause's own text.
  Failure(std::string what, FailureCause cause);
  // A failure that the program found by its own check and that one text says in full, for
  // example "another sagmax run in this directory has not finished"; that text is its reason
  // too, so a cause that names another thing and passes this one's reason on still says why.
  explicit Failure(std::string cause);

  // What failed, for example "cannot open sagmax.cfg".
  const std::string& whatFailed() const { return whatFailed_; }
  // Why, for example "No such file or directory".
  const std::string& reason() const { return reason_; }
  FailureCause cause() const { return cause_; }

 private:
  std::string whatFailed_;
  std::string reason_;
  FailureCause cause_ = FailureCause::kOther;
};

// A file name in single quotes, so that an empty name or a trailing space shows in a cause:
// quoted("sagmono.asc ") is "'sagmono.asc '".
std::string quoted(const std::string& name);

// The failure of opening name when it is a pipe, a device, a socket or a directory rather than
// a regular file: "'name' is not a regular file".
Failure notRegularFile(const std::string& name);

// A guard's verdict is the failure a run would meet there, or nothing; the run throws it, and
// --check and --preview report it.
inline void throwIf(const std::optional<Failure>& verdict) {
  if (verdict) throw *verdict;
}

// Throws a Failure whose reason is the text of the current errno.
[[noreturn]] void failWithErrno(const std::string& what);

// Thrown when the operator's break key was seen; not a failure, it never reaches the error exit.
struct BreakRequested {};

}  // namespace sagmax
