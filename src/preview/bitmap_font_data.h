#pragma once

#include <array>
#include <cstdint>

namespace sagmax {

// The character each code-page-437 byte's glyph shows, the PC's graphic characters standing for
// the control bytes and 7F.
extern const std::array<char32_t, 256> kGlyphCharacters;

// The 8 x 8 glyph of each code-page-437 byte, one byte a row, the leftmost pixel in the top bit.
extern const std::array<std::array<std::uint8_t, 8>, 256> kGlyphs8x8;

// The 8 x 14 glyph of each code-page-437 byte, laid out as kGlyphs8x8.
extern const std::array<std::array<std::uint8_t, 14>, 256> kGlyphs8x14;

}  // namespace sagmax
