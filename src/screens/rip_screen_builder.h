#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "input/config.h"
#include "input/entry.h"
#include "session/run_lock.h"

namespace sagmax {

// The length in bytes of the RIP header shipped with the program.
inline constexpr std::int64_t kExpectedHeaderLength = SAGMAX_HEADER_LENGTH;

// The longest copy command the join accepts, in characters.
inline constexpr std::size_t kMaxCopyCommandLength = 124;

// Builds the RIP screen: the shipped header file followed by a generated body that carries the
// entry. Each member is one moment of the run.
struct RipScreenBuilder {
  // The RIP header file, shipped with the system and never generated.
  std::string headerName = kRunLockFileName;
  // The temporary body file.
  std::string bodyName = "ripscrn.dat";
  // The length the header file must have.
  std::int64_t expectedHeaderLength = kExpectedHeaderLength;

  // Fails unless the header file is exactly expectedHeaderLength bytes and may be read; a
  // missing header is created empty and so fails too.
  void checkHeader() const;
  // The header's bytes, for a look at the screen without a run: the same length rule as
  // checkHeader, but only read, so a missing header is not created.
  std::string readHeader() const;
  // Writes the 10 body lines for entry to the body file.
  void writeBody(const Entry& entry) const;
  // Copies the header's bytes and then the body's bytes into the destination that
  // config.ripCopyTail names.
  void join(const Config& config) const;
  // Deletes the body file.
  void removeBody() const;
};

// The body's 10 lines, without line ends.
std::vector<std::string> ripBodyLines(const Entry& entry);

// The destination the tail of the copy command names: the tail without its spaces at either
// end; empty when it names none.
std::string copyDestination(const std::string& ripCopyTail);

// The copy command that joins the RIP screen: "copy sagmax.nfo + ripscrn.dat" and then the tail,
// with nothing between them.
std::string copyCommandLine(const std::string& ripCopyTail);

}  // namespace sagmax
