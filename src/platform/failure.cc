#include "platform/failure.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace sagmax {

// Without a reason the text of what failed says it all, as for a failure of one text: no cause
// ever ends at a colon with nothing after it.
Failure::Failure(std::string what, std::string reason)
    : std::runtime_error(reason.empty() ? what : what + ": " + reason),
      whatFailed_(what),
      reason_(reason.empty() ? std::move(what) : std::move(reason)) {}

namespace {

std::string causeText(FailureCause cause) {
  switch (cause) {
    case FailureCause::kPastEnd:
      return "input past end";
    case FailureCause::kLineTooLong:
      return "line too long";
    case FailureCause::kOverflow:
      return "overflow";
    case FailureCause::kOther:
      break;
  }
  return "failed";
}

}  // namespace

Failure::Failure(std::string what, FailureCause cause)
    : Failure(std::move(what), causeText(cause)) {
  cause_ = cause;
}

Failure::Failure(std::string cause)
    : std::runtime_error(cause), whatFailed_(cause), reason_(std::move(cause)) {}

std::string quoted(const std::string& name) { return "'" + name + "'"; }

Failure notRegularFile(const std::string& name) {
  return Failure(quoted(name) + " is not a regular file");
}

void failWithErrno(const std::string& what) {
  const int error = errno;
  throw Failure(what, std::strerror(error));
}

}  // namespace sagmax
