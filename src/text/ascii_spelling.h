#pragma once

#include <optional>
#include <string_view>

namespace sagmax {

// How Unicode CLDR spells a character in plain ASCII, when it does: œ oe, ﬁ fi, ĳ ij, ð d,
// Þ TH, € EUR, ‰ %o, ™ TM. From its Latin-ASCII transform and character fallbacks.
std::optional<std::string_view> asciiSpellingOf(char32_t character);

// The x-spelling Esperanto uses for its six letters with a circumflex or breve when they
// cannot be written: ĝ gx, Ŝ Sx, ŭ ux. Dropping the mark instead would make other words.
std::optional<std::string_view> esperantoSpellingOf(char32_t letter);

}  // namespace sagmax
