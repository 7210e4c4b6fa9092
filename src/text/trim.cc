/*
 * Cuts the run of spaces at either end by narrowing the view; text of nothing but spaces gives an
 * empty view, and otherwise the result points into the caller's bytes.
 */
#include "text/trim.h"

namespace sagmax {

std::string_view trimLeft(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view trimRight(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string_view trim(std::string_view text) { return trimLeft(trimRight(text)); }

}  // namespace sagmax
