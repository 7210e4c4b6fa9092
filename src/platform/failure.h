#pragma once

#include <stdexcept>
#include <string>

namespace sagmax {

// The program's one way of failing: what failed and the system's reason, caught only by the
// main routine, which then takes the error exit.
class Failure : public std::runtime_error {
 public:
  Failure(std::string what, std::string reason);

  // What failed, for example "cannot open sagmax.cfg".
  const std::string& whatFailed() const { return whatFailed_; }
  // Why, for example "No such file or directory".
  const std::string& reason() const { return reason_; }

 private:
  std::string whatFailed_;
  std::string reason_;
};

// A file name in single quotes, so that an empty name or a trailing space shows in a cause:
// quoted("sagmono.asc ") is "'sagmono.asc '".
std::string quoted(const std::string& name);

// Throws a Failure whose reason is the text of the current errno.
[[noreturn]] void failWithErrno(const std::string& what);

// Thrown when the operator's break key was seen; not a failure, it never reaches the error exit.
struct BreakRequested {};

}  // namespace sagmax
