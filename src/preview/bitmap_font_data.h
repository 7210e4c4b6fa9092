#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace sagmax {

// The 8 x 8 glyph of each code-page-437 byte, one byte a row, the leftmost pixel in the top bit.
// The control bytes and 7F have the PC's graphic characters (01 a smiling face, 7F a house).
extern const std::array<std::array<std::uint8_t, 8>, 256> kGlyphs8x8;

// The 8 x 14 glyph of each code-page-437 byte, laid out as kGlyphs8x8.
extern const std::array<std::array<std::uint8_t, 14>, 256> kGlyphs8x14;

// A character of another code page that code page 437 lacks, with its glyphs in both sizes.
struct OtherGlyph {
  char32_t character;
  std::array<std::uint8_t, 8> rows8x8;
  std::array<std::uint8_t, 14> rows8x14;
};

// The other code pages' characters that 437 lacks, sorted by character.
extern const OtherGlyph kOtherGlyphs[];
extern const std::size_t kOtherGlyphCount;

}  // namespace sagmax
