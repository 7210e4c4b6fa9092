#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sagmax {

// The header of the index that strfile(8) writes beside a fortune file (FILE.dat beside FILE):
// six big-endian 32-bit words, the last holding the delimiter in its first byte, and then an
// offset for every quote and one past the last.
struct StrfileIndex {
  std::uint32_t version = 0;
  std::uint32_t quotes = 0;
  std::uint32_t longest = 0;
  std::uint32_t shortest = 0;
  std::uint32_t flags = 0;
  char delimiter = 0;

  // strfile -x: the quotes' letters are rotated by 13 (ROT13).
  static constexpr std::uint32_t kRotated = 0x4;
  bool rotated() const { return (flags & kRotated) != 0; }
};

// The header of bytes that are a strfile index: a version of 1 or 2, the shortest quote no
// longer than the longest, and as many offsets (of 32 or 64 bits) after it as the count says.
std::optional<StrfileIndex> readStrfileIndex(std::string_view bytes);

}  // namespace sagmax
