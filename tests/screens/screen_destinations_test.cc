#include "screens/screen_destinations.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/failure.h"
#include "support/scratch_dir.h"

namespace sagmax {
namespace {

// Runs a test inside a scratch directory, as the program runs in the BBS's text directory.
class ScreenDestinations : public ::testing::Test {
 protected:
  ScreenDestinations() : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
    std::filesystem::create_directory("sub");
  }
  ~ScreenDestinations() override { std::filesystem::current_path(before_); }

  ScratchDir dir_;
  std::filesystem::path before_;
};

TEST_F(ScreenDestinations, AMissingOwnFileIsKnownByItsPlaceAndName) {
  struct Case {
    std::string path;
    bool leads;
  };
  const Case cases[] = {
      {"ripscrn.dat", true},
      {"./ripscrn.dat", true},
      {"sub/../ripscrn.dat", true},
      {"sub//..//ripscrn.dat", true},
      {dir_.file("ripscrn.dat"), true},
      {"sub/ripscrn.dat", false},
      {"ripscrn.dat.bak", false},
      {"ripscrn.dat/", false},
      {"/ripscrn.dat", false},
#ifdef _WIN32
      // Windows folds letter case and takes ".." away before it looks at the folders.
      {"RIPSCRN.DAT", true},
      {"missing/../ripscrn.dat", true},
#else
      {"RIPSCRN.DAT", false},
      {"missing/../ripscrn.dat", false},
#endif
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sameFile(c.path, "ripscrn.dat"), c.leads) << c.path;
  }
}

TEST_F(ScreenDestinations, AnOwnFileThatExistsIsKnownByIdentity) {
  dir_.write("sagmax.dat", "1:\r\n");
  dir_.write("sub/sagmax.dat", "another\r\n");
  std::filesystem::create_hard_link("sagmax.dat", "hard.scr");
  EXPECT_TRUE(sameFile("hard.scr", "sagmax.dat"));
  EXPECT_FALSE(sameFile("sub/sagmax.dat", "sagmax.dat"));
#ifndef _WIN32
  // Wine cannot make a Windows symbolic link; the end-to-end tests follow Unix ones there.
  std::filesystem::create_symlink("../sagmax.dat", "sub/link.scr");
  EXPECT_TRUE(sameFile("sub/link.scr", "sagmax.dat"));
#endif
}

TEST_F(ScreenDestinations, EachScreenLineIsNamedInTheCause) {
  dir_.write("sagmax.cfg", "");
  struct Case {
    const char* name;
    Config config;
    std::string cause;  // empty when the destinations pass
  };
  Config good;
  good.monoPath = "sagmono.asc";
  good.ansiPath = "sagansi.ans";
  good.ripCopyTail = " sagrip.rip";
  auto with = [&](std::string Config::*field, std::string value) {
    Config config = good;
    config.*field = std::move(value);
    return config;
  };
  const Case cases[] = {
      {"good", good, ""},
      {"MONO and ANSI one file", with(&Config::ansiPath, "sagmono.asc"), ""},
      {"empty MONO", with(&Config::monoPath, ""),
       "the MONO screen path on line 3 of sagmax.cfg is empty"},
      {"empty ANSI", with(&Config::ansiPath, ""),
       "the ANSI screen path on line 4 of sagmax.cfg is empty"},
      {"MONO a space", with(&Config::monoPath, " "), ""},
      {"ANSI to the body", with(&Config::ansiPath, "ripscrn.dat"),
       "the ANSI screen path on line 4 of sagmax.cfg leads to sagmax's own 'ripscrn.dat'"},
      {"RIP to the configuration", with(&Config::ripCopyTail, " ./sagmax.cfg  "),
       "the RIP screen destination on line 5 of sagmax.cfg leads to sagmax's own "
       "'sagmax.cfg'"},
      // These fail at the join, with causes of their own.
      {"RIP tail without its space", with(&Config::ripCopyTail, "sagmax.cfg"), ""},
      {"RIP to the body", with(&Config::ripCopyTail, " ripscrn.dat"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      checkScreenDestinations(c.config, RipScreenBuilder{});
      EXPECT_EQ(c.cause, "");
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.what(), c.cause);
    }
  }
}

}  // namespace
}  // namespace sagmax
