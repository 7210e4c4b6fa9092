#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sagmax {

// Width of an entry's text lines on the screens.
inline constexpr std::size_t kTextFieldWidth = 55;
// Width of an entry's attribution on the screens.
inline constexpr std::size_t kAttributionFieldWidth = 23;

// A text of fixed width: left-justified, padded with spaces, cut at the width.
class FixedField {
 public:
  explicit FixedField(std::size_t width, std::string_view text = {});

  // Keeps the first width bytes of text and pads the rest with spaces.
  void assign(std::string_view text);
  // Always exactly width() bytes.
  const std::string& text() const { return text_; }
  std::size_t width() const { return width_; }

 private:
  std::size_t width_;
  std::string text_;
};

}  // namespace sagmax
