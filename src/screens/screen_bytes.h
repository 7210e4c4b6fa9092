#pragma once

#include <cstddef>
#include <string>

namespace sagmax {

// Code-page-437 line-drawing bytes used by the MONO and ANSI screens.
inline constexpr char kVerticalLine = '\xB3';
// Top left corner of the box.
inline constexpr char kTopLeftCorner = '\xDA';
// Top right corner of the box.
inline constexpr char kTopRightCorner = '\xBF';
// Bottom left corner of the box.
inline constexpr char kBottomLeftCorner = '\xC0';
// Bottom right corner of the box.
inline constexpr char kBottomRightCorner = '\xD9';
// Horizontal line of the box and of the star's ray.
inline constexpr char kHorizontalLine = '\xC4';
// The middle dot where the star's lines cross.
inline constexpr char kMiddleDot = '\xFA';
// The byte that starts every ANSI control sequence.
inline constexpr char kEscape = '\x1B';

// The inside of the box is 57 columns: a space, the 55-column text field and a space.
inline constexpr std::size_t kBoxInside = 57;

// A run of spaces.
inline std::string spaces(std::size_t count) { return std::string(count, ' '); }

// One control sequence: ESC and the text after it.
inline std::string esc(const char* sequence) { return kEscape + std::string(sequence); }

}  // namespace sagmax
