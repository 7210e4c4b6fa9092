#pragma once

namespace sagmax {

// Whether a letter is a capital or a small one, for the Latin, Greek and Cyrillic letters the
// code pages hold (an accented letter is the case of the letter it is built on). Neither for
// anything else: digits, marks, the letters of other scripts.
bool isCapitalLetter(char32_t character);
bool isSmallLetter(char32_t character);

}  // namespace sagmax
