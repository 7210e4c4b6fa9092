/*
 * Holds the fixed closing help text for POSIX, where 130 is 128 plus SIGINT's 2.
 */
#include "platform/usage_ending.h"

namespace sagmax {

std::string_view usageEnding() {
  return "Any other argument is ignored. Exit status: 0 good run, 1 error, 130 break key,\n"
         "128+N ended by signal N. See sagmax(1).\n";
}

}  // namespace sagmax
