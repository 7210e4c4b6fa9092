#include <windows.h>

#include "platform/program_arguments.h"
#include "platform/wide_path_win32.h"

// The C runtime's own reading of the command line into wide arguments, as wmain gets them;
// msvcrt.dll has it, so the program needs no other library for it.
struct WideStartupInfo {
  int newMode;
};
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment, int expand,
                              WideStartupInfo* startup);

namespace sagmax {

ProgramArguments::ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = nullptr;
  wchar_t** environment = nullptr;
  WideStartupInfo startup{0};
  if (__wgetmainargs(&count, &wide, &environment, 0, &startup) == 0 && wide != nullptr &&
      count == argc) {
    for (int i = 0; i < count; ++i) arguments_.push_back(narrowPath(wide[i]));
  } else {
    arguments_.assign(argv, argv + argc);
  }
  for (std::string& argument : arguments_) pointers_.push_back(argument.data());
  pointers_.push_back(nullptr);
}

}  // namespace sagmax
