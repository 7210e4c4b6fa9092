/*
 * Cuts a text to width_ bytes, then pads it with spaces; the constructor uses assign() too.
 */
#include "text/fixed_field.h"

namespace sagmax {

FixedField::FixedField(std::size_t width, std::string_view text) : width_(width) { assign(text); }

void FixedField::assign(std::string_view text) {
  text_.assign(text.substr(0, width_));
  text_.resize(width_, ' ');
}

}  // namespace sagmax
