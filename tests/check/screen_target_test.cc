/*
 * Compares the full text of deviceWarning for a table of paths, one table for Windows and another
 * elsewhere, since names such as LPT1 are ordinary files on POSIX. The same loop runs whichever
 * table was compiled, so both must be arrays of Case named cases. An empty expected string means
 * that no warning is due.
 */
#include "check/screen_target.h"

#include <gtest/gtest.h>

#include <string>

namespace sagmax {
namespace {

TEST(DeviceWarning, NamesTheDeviceThatWindowsFindsAtTheName) {
  struct Case {
    std::string path;
    std::string warning;
  };
#ifdef _WIN32
  // The device is found in the last part of a path, in small letters too, and before a colon or
  // extension; nulls.asc merely begins like NUL and gets no warning.
  const Case cases[] = {
      {"LPT1", "\"LPT1\" is the printer port LPT1, not a file: a run prints the MONO screen there"},
      {"c:\\bbs\\prn",
       "\"c:\\bbs\\prn\" is the printer port PRN, not a file: a run prints the "
       "MONO screen there"},
      {"COM2:",
       "\"COM2:\" is the port COM2, not a file: a run sends the MONO screen there, and "
       "a serial port is often the board's modem line"},
      {"COM1.txt",
       "\"COM1.txt\" is the port COM1, not a file: a run sends the MONO screen "
       "there, and a serial port is often the board's modem line"},
      {"NUL.asc",
       "\"NUL.asc\" is the device NUL whatever its extension, not a file: a run "
       "writes the MONO screen there and keeps no file"},
      {"con.ans",
       "\"con.ans\" is the device CON whatever its extension, not a file: a run "
       "writes the MONO screen there and keeps no file"},
      // The null device and the console by their own names are what they say.
      {"NUL", ""},
      {"\\\\.\\NUL", ""},
      {"CON", ""},
      {"sagmono.asc", ""},
      {"nulls.asc", ""},
  };
#else
  // Ordinary names on POSIX.
  const Case cases[] = {{"LPT1", ""}, {"NUL.asc", ""}, {"COM1", ""}, {"sagmono.asc", ""}};
#endif
  for (const Case& c : cases) {
    EXPECT_EQ(deviceWarning(c.path, "MONO screen"), c.warning) << c.path;
  }
}

}  // namespace
}  // namespace sagmax
