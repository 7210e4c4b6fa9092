#pragma once

// What the harnesses share: one scratch file per process to hand the input to the program's
// file layer, and a check that stops the run with a message libFuzzer keeps beside the input.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace sagmax::fuzz {

[[noreturn]] inline void fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "\nFUZZ CHECK FAILED: %s%s%s\n", what, detail.empty() ? "" : ": ",
               detail.c_str());
  std::abort();
}

}  // namespace sagmax::fuzz

// Stops the run when condition does not hold; detail, a text shown after what, is only worked
// out then, so a check costs nothing on the way of the millions of inputs that pass it.
#define FUZZ_CHECK(condition, what, detail)               \
  do {                                                    \
    if (!(condition)) ::sagmax::fuzz::fail(what, detail); \
  } while (false)

namespace sagmax::fuzz {

// A text shown with its control bytes spelled out, cut short when long.
inline std::string shown(std::string_view text) {
  std::string out;
  for (const char c : text.substr(0, 80)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  if (text.size() > 80) out += "... (" + std::to_string(text.size()) + " bytes)";
  return "\"" + out + "\"";
}

// True when text holds none of the bytes that end or stop a line: CR, LF, NUL and Ctrl-Z.
inline bool isCleanLine(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0\x1A", 4)) == std::string_view::npos;
}

// A file in a directory of its own, made once per process under the temporary directory
// (TMPDIR), rewritten with each input and removed when the process ends normally.
class ScratchFile {
 public:
  ScratchFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sagmax-fuzz.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fail("cannot make a scratch directory", pattern);
    directory_ = pattern;
    path_ = directory_ + "/input";
  }
  ~ScratchFile() {
    ::unlink(path_.c_str());
    ::rmdir(directory_.c_str());
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Replaces the file's contents with bytes and returns its name.
  const std::string& write(std::string_view bytes) {
    const int descriptor = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) fail("cannot create the scratch file", path_);
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t wrote = ::write(descriptor, bytes.data() + done, bytes.size() - done);
      if (wrote <= 0) fail("cannot write the scratch file", path_);
      done += static_cast<std::size_t>(wrote);
    }
    if (::close(descriptor) != 0) fail("cannot close the scratch file", path_);
    return path_;
  }

 private:
  std::string directory_;
  std::string path_;
};

inline ScratchFile& scratchFile() {
  static ScratchFile file;
  return file;
}

// Runs action and gives the reason of the Failure it threw, or "" when it threw none. Any
// other exception is left to escape, and libFuzzer reports it as a finding.
inline std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.reason().empty() ? "(a failure without a reason)" : failure.reason();
  }
  return {};
}

}  // namespace sagmax::fuzz
