#pragma once

#include <stdexcept>
#include <string>

namespace sagmax {

// The program's one way of failing: what failed and the system's reason, caught only by the
// main routine, which then takes the error exit.
class Failure : public std::runtime_error {
 public:
  Failure(std::string what, std::string reason);
  // A failure that the program found by its own check and that one text says in full, for
  // example "another sagmax run in this directory has not finished"; its reason is empty.
  explicit Failure(std::string cause);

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

// The failure of opening name when it is a pipe, a device, a socket or a directory rather than
// a regular file: "'name' is not a regular file".
Failure notRegularFile(const std::string& name);

// Throws a Failure whose reason is the text of the current errno.
[[noreturn]] void failWithErrno(const std::string& what);

// Thrown when the operator's break key was seen; not a failure, it never reaches the error exit.
struct BreakRequested {};

}  // namespace sagmax
