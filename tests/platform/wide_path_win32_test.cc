#include "platform/wide_path_win32.h"

#include <gtest/gtest.h>

#include <string>

namespace sagmax {
namespace {

// Wine and the tests run with the ANSI code page 1252, as a Western Windows does.
TEST(WidePath, Utf8WhenItIsValidUtf8AndTheAnsiCodePageOtherwise) {
  struct Case {
    std::string path;
    std::wstring wide;
  };
  const Case cases[] = {
      {"sagmono.asc", L"sagmono.asc"},
      {"C:\\BBS\\\xD0\xA2\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82\xD1\x8B",
       L"C:\\BBS\\\x0422\x0435\x043A\x0441\x0442\x044B"},
      {"Caf\xC3\xA9\\sagmono.asc", L"Caf\x00E9\\sagmono.asc"},
      // The same folder as Notepad's "ANSI" saves it: no UTF-8, so code page 1252.
      {"Caf\xE9\\sagmono.asc", L"Caf\x00E9\\sagmono.asc"},
      {"\x93quoted\x94", L"\x201Cquoted\x201D"},
      {"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(widePath(c.path), c.wide) << c.path;
  }
}

TEST(WidePath, TheSystemsNamesComeBackAsUtf8) {
  EXPECT_EQ(narrowPath(L"C:\\\x0422\x0435\x043A\x0441\x0442\x044B\\Caf\x00E9"),
            "C:\\\xD0\xA2\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82\xD1\x8B\\Caf\xC3\xA9");
  EXPECT_EQ(narrowPath(widePath("Caf\xE9")), "Caf\xC3\xA9");
}

}  // namespace
}  // namespace sagmax
