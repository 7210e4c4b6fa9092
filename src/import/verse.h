#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sagmax {

// A verse line longer than this is a line of prose filled to its margin.
inline constexpr std::size_t kVerseLineColumns = 55;

// True when a quote's lines are verse rather than prose broken to fit a margin: two or more
// lines that are not blank, each short, none broken inside a word with a hyphen, and at least
// two thirds of them after the first starting a new phrase (with a capital) or following a line
// that ends one (with a stop, a comma or the like), or else at least half of them rhyming with
// one of the two lines after them. Prose broken to a margin ends its lines wherever a word
// ends, and the next goes on in small letters.
bool isVerse(const std::vector<std::u32string>& lines);

}  // namespace sagmax
