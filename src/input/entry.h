#pragma once

#include <string>

namespace sagmax {

// One entry of the entry file: three lines of text and the name they are attributed to, exactly
// as read; all four are empty when no entry matched the pick.
struct Entry {
  std::string text1;
  std::string text2;
  std::string text3;
  std::string attribution;
};

}  // namespace sagmax
