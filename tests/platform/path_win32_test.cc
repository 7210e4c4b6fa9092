#include <gtest/gtest.h>

#include <string>

#include "platform/path.h"

namespace sagmax {
namespace {

TEST(PathOnWindows, DeviceNamesAreDevicesWhereverTheyStandAndColonsAfterThemNoStreams) {
  struct Case {
    std::string path;
    std::string device;
    bool stream;
  };
  const Case cases[] = {
      {"NUL", "NUL", false},
      {"nul:", "NUL", false},
      {"COM1:", "COM1", false},
      {"c:\\bbs\\com9", "COM9", false},
      {"lpt3.txt", "LPT3", false},
      {"PRN", "PRN", false},
      {"aux ", "AUX", false},
      {"\\\\.\\NUL", "NUL", false},
      // Not devices: no number, a number out of range, more letters.
      {"COM", "", false},
      {"COM0", "", false},
      {"COM10", "", false},
      {"nulls.asc", "", false},
      {"sagmono.asc", "", false},
      // Streams of a file, the device's name with more after the colon included.
      {"sagmax.dat:hidden", "", true},
      {"sagansi.ans::$DATA", "", true},
      {"COM1:extra", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.path + "'");
    EXPECT_EQ(reservedDeviceOf(c.path), c.device);
    EXPECT_EQ(namesDataStream(c.path), c.stream);
  }
}

}  // namespace
}  // namespace sagmax
