#pragma once

#include <cstddef>
#include <string_view>

namespace sagmax {

// The encodings a text file can announce in its first bytes.
enum class MarkedEncoding { kNone, kUtf8, kUtf16LittleEndian, kUtf16BigEndian };

// What the first bytes of a file say about its encoding.
struct ByteOrderMark {
  MarkedEncoding encoding = MarkedEncoding::kNone;
  // How many bytes the mark takes; 0 when there is none.
  std::size_t length = 0;
};

// Reads the byte-order mark at the start of a file's bytes, if it has one.
ByteOrderMark byteOrderMarkOf(std::string_view start);

// Whether a file's first bytes read as UTF-16 saved without a mark: NUL bytes standing between
// ASCII letters, on the even or the odd places, as Windows programs write English text.
bool looksLikeUnmarkedUtf16(std::string_view start);

}  // namespace sagmax
