#include "platform/failure.h"

#include <cerrno>
#include <cstring>

namespace sagmax {

Failure::Failure(std::string what, std::string reason)
    : std::runtime_error(what + ": " + reason),
      whatFailed_(std::move(what)),
      reason_(std::move(reason)) {}

std::string quoted(const std::string& name) { return "'" + name + "'"; }

void failWithErrno(const std::string& what) {
  const int error = errno;
  throw Failure(what, std::strerror(error));
}

}  // namespace sagmax
