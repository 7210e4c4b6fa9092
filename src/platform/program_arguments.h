#pragma once

#include <string>
#include <vector>

namespace sagmax {

// The program's arguments as the rest of the program reads paths: the bytes given on POSIX;
// on Windows the command line's own characters as UTF-8, where the char arguments of main
// hold the ANSI code page's stand-ins ('?') for any letter outside it.
class ProgramArguments {
 public:
  ProgramArguments(int argc, char** argv);
  ProgramArguments(const ProgramArguments&) = delete;
  ProgramArguments& operator=(const ProgramArguments&) = delete;

  int count() const { return static_cast<int>(pointers_.size()) - 1; }
  // As main's argv, ended by a null pointer; valid while this object lives.
  char** values() { return pointers_.data(); }

 private:
  std::vector<std::string> arguments_;
  std::vector<char*> pointers_;
};

}  // namespace sagmax
