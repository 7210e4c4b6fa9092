#include "text/byte_order_mark.h"

namespace sagmax {

ByteOrderMark byteOrderMarkOf(std::string_view start) {
  if (start.starts_with("\xEF\xBB\xBF")) return {MarkedEncoding::kUtf8, 3};
  if (start.starts_with("\xFF\xFE")) return {MarkedEncoding::kUtf16LittleEndian, 2};
  if (start.starts_with("\xFE\xFF")) return {MarkedEncoding::kUtf16BigEndian, 2};
  return {};
}

bool looksLikeUnmarkedUtf16(std::string_view start) {
  // Four ASCII characters with a NUL beside each, in one order throughout, are no accident of
  // an 8-bit file: a NUL is never text in any code page we read.
  constexpr std::size_t kPairs = 4;
  if (start.size() < 2 * kPairs) return false;
  auto isAsciiText = [](char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return (value >= 0x20 && value < 0x7F) || value == '\t' || value == '\r' || value == '\n';
  };
  for (std::size_t nulAt : {std::size_t{1}, std::size_t{0}}) {
    bool all = true;
    for (std::size_t pair = 0; pair < kPairs && all; ++pair) {
      const char nul = start[2 * pair + nulAt];
      const char text = start[2 * pair + (1 - nulAt)];
      all = nul == '\0' && isAsciiText(text);
    }
    if (all) return true;
  }
  return false;
}

}  // namespace sagmax
