#pragma once

#include <array>
#include <string>

namespace sagmax {

// The lines of an entry after its key line: three text lines and the attribution.
inline constexpr int kEntryLines = 4;

// One entry of the entry file: three lines of text and the name they are attributed to, in that
// order, exactly as read; all four are empty when no entry matched the pick.
struct Entry {
  std::array<std::string, kEntryLines> lines;
};

}  // namespace sagmax
