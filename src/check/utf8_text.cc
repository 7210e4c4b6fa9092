#include "check/utf8_text.h"

#include <cstddef>

#include "check/check_report.h"
#include "text/utf8.h"

namespace sagmax {

bool readsAsUtf8(std::string_view text) {
  bool multiByte = false;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char next = decodeUtf8(text, at);
    if (next.length == 0) return false;
    multiByte = multiByte || next.length > 1;
    at += next.length;
  }
  return multiByte;
}

std::string shownToCallers(std::string_view bytes, CodePage page) {
  return quotedText(utf8From(page, bytes));
}

std::string saveInCodePageAdvice(CodePage page) {
  const std::string number = std::to_string(static_cast<int>(page));
  return "save the file in code page " + number + " (iconv -f UTF-8 -t CP" + number + "//TRANSLIT)";
}

}  // namespace sagmax
