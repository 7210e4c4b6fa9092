/*
 * Recognises a strfile index by whether its header fields agree with each other and with the total
 * size.
 */
#include "import/strfile_index.h"

namespace sagmax {
namespace {

constexpr std::size_t kHeaderLength = 24;

std::uint32_t bigEndianWord(std::string_view bytes, std::size_t at) {
  std::uint32_t word = 0;
  // Without the unsigned cast, a byte of 80h or more could sign-extend and overwrite the bytes
  // already gathered.
  for (std::size_t i = 0; i < 4; ++i)
    word = (word << 8) | static_cast<unsigned char>(bytes[at + i]);
  return word;
}

}  // namespace

std::optional<StrfileIndex> readStrfileIndex(std::string_view bytes) {
  // This comes first: the reads below need all 24 bytes, and the later subtraction would wrap on
  // fewer.
  if (bytes.size() < kHeaderLength) return std::nullopt;
  StrfileIndex index;
  index.version = bigEndianWord(bytes, 0);
  index.quotes = bigEndianWord(bytes, 4);
  index.longest = bigEndianWord(bytes, 8);
  index.shortest = bigEndianWord(bytes, 12);
  index.flags = bigEndianWord(bytes, 16);
  index.delimiter = bytes[20];
  if (index.version != 1 && index.version != 2) return std::nullopt;
  if (index.shortest > index.longest) return std::nullopt;
  // Widened before adding, or a count of FFFFFFFF would wrap to 0 offsets and a bare header would
  // pass. Three quotes need 4 offsets, so 40 or 56 bytes in all.
  const std::uint64_t offsets = static_cast<std::uint64_t>(index.quotes) + 1;
  const std::uint64_t rest = bytes.size() - kHeaderLength;
  if (rest != offsets * 4 && rest != offsets * 8) return std::nullopt;
  return index;
}

}  // namespace sagmax
