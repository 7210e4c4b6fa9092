#pragma once

#include <string>

#include "input/entry.h"

namespace sagmax {

// An entry's four fields as every screen shows them: the text lines 55 characters wide and the
// attribution 23, cut or padded with spaces.
struct ScreenFields {
  std::string text1, text2, text3, attribution;
};

// The entry's fields put into their fixed widths.
ScreenFields screenFields(const Entry& entry);

}  // namespace sagmax
