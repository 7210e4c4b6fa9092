/*
 * Joins screen lines into one string; the last line is ended too.
 */
#include "screens/screen_file.h"

namespace sagmax {

std::string screenText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace sagmax
