#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/config.h"
#include "input/entry.h"
#include "input/file_names.h"
#include "platform/failure.h"

namespace sagmax {

// The length in bytes of the RIP header shipped with the program.
extern const std::int64_t kExpectedHeaderLength;

// The longest copy command the join accepts, in characters.
inline constexpr std::size_t kMaxCopyCommandLength = 124;

// Builds the RIP screen: the shipped header file followed by a generated body that carries the
// entry. Each member is one moment of the run.
struct RipScreenBuilder {
  // The RIP header file, shipped with the system and never generated.
  std::string headerName = kHeaderFileName;
  // The body file that older versions wrote on the way; a good run removes one left behind.
  std::string bodyName = kBodyFileName;
  // The length the header file must have.
  std::int64_t expectedHeaderLength = kExpectedHeaderLength;

  // The failure of a run unless the header file is exactly expectedHeaderLength bytes and may
  // be read; nothing when it is. A missing header fails and stays missing.
  std::optional<Failure> headerFailure() const;
  // The failure of a run when the join could not put the RIP screen where config.ripCopyTail
  // says: a copy command over its length limit, no destination, a destination that runs into
  // the body's name, or one that is the header or the body file. Nothing is written before a
  // run has asked this.
  std::optional<Failure> joinFailure(const Config& config) const;
  // The RIP screen for entry: the header's bytes, then the body's.
  std::string screen(const Entry& entry) const;
  // Deletes the body file if there is one; the destination checks have made sure that it is a
  // regular file and no other file's second name.
  void removeLeftoverBody() const;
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
