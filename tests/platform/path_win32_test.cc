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
      {"sagmax.dat:hidden:$DATA", "", true},
      {"COM1:extra", "", true},
      // The file's own main stream is the file itself.
      {"sagansi.ans::$DATA", "", false},
      {"c:\\bbs\\sagansi.ans::$data", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.path + "'");
    EXPECT_EQ(reservedDeviceOf(c.path), c.device);
    EXPECT_EQ(namesDataStream(c.path), c.stream);
  }
}

TEST(PathOnWindows, TheMainStreamIsTheFileAndTheLongPathPrefixKeepsTheNameAsWritten) {
  EXPECT_EQ(withoutMainStream("sagansi.ans::$DATA"), "sagansi.ans");
  EXPECT_EQ(withoutMainStream("C:\\BBS\\m.asc::$data"), "C:\\BBS\\m.asc");
  EXPECT_EQ(withoutMainStream("m.asc:s:$DATA"), "m.asc:s:$DATA");
  EXPECT_EQ(withoutMainStream("::$DATA"), "::$DATA");
  EXPECT_TRUE(takenAsWritten("\\\\?\\C:\\BBS\\sagmono.asc."));
  EXPECT_FALSE(takenAsWritten("//?/C:/BBS/sagmono.asc."));
  EXPECT_FALSE(takenAsWritten("\\\\.\\NUL"));
  EXPECT_FALSE(takenAsWritten("C:\\BBS\\sagmono.asc."));
}

}  // namespace
}  // namespace sagmax
