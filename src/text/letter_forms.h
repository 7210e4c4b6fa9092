#pragma once

#include <optional>

namespace sagmax {

// A combining mark: an accent laid over the character before it rather than one of its own.
bool isCombiningMark(char32_t character);

// The one letter Unicode composes a letter and a combining mark into (e and U+0301 make é),
// when there is one: the composition of NFC, for the Latin, Greek and Cyrillic letters.
std::optional<char32_t> composedLetter(char32_t base, char32_t mark);

// A space of another width than a plain one: the no-break, em, thin and ideographic spaces and
// the like, which web text brings. Each is a plain space to whoever reads the words.
bool isSpaceOfOtherWidth(char32_t character);

// The letter a letter is built on, one accent or stroke less: ő gives o, ł gives l, ǘ gives ü.
// Nothing for a letter built on no other.
std::optional<char32_t> baseLetterOf(char32_t letter);

}  // namespace sagmax
