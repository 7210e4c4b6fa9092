/*
 * Puts the number into an iconv command: 437 gives "-t CP437//TRANSLIT".
 */
#include "platform/recoding_advice.h"

namespace sagmax {

std::string recodingAdvice(int codePage) {
  const std::string number = std::to_string(codePage);
  return "iconv -f UTF-8 -t CP" + number + "//TRANSLIT";
}

}  // namespace sagmax
