#pragma once

#include <optional>
#include <string_view>

#include "text/text_encoding.h"

namespace sagmax {

// How plausible, as text a person wrote, the characters are that an 8-bit encoding reads bytes
// as: higher the more the letters past ASCII sit inside words of one script and of one case
// pattern (lower, Capitalised or UPPER), and belong to one language's alphabet; lower for box,
// block and control characters and rare signs, the more so inside words. Bytes below 80 are
// the same in every encoding and add nothing. Nothing when the bytes hold one the encoding does
// not define.
std::optional<long> plausibilityOf(std::string_view bytes, TextEncoding encoding);

}  // namespace sagmax
