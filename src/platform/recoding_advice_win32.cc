#include "platform/recoding_advice.h"

namespace sagmax {

// Notepad saves in UTF-8 or in the ANSI code page, never in a DOS one; the import converts
// either into the callers' code page.
std::string recodingAdvice(int) {
  return "save the quotes as UTF-8 and run sagmax --import on them, or on a file saved as ANSI "
         "sagmax --import --from WINDOWS-1252";
}

}  // namespace sagmax
