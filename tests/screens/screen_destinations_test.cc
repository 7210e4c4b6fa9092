/*
 * Checks which screen destinations in a configuration are turned down, and the exact wording of
 * each cause. The fixture moves the process into a scratch directory, so the relative names in the
 * table resolve there. One table-driven test hands each configuration to
 * screenDestinationsFailure() and lets throwIf() turn a failure into an exception, whose text is
 * compared. Some rows expect a different outcome on Windows.
 */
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
  // The body runs before dir_ is destroyed, so the process has already left the scratch directory
  // by then.
  ~ScreenDestinations() override { std::filesystem::current_path(before_); }

  ScratchDir dir_;
  std::filesystem::path before_;
};

TEST_F(ScreenDestinations, EachScreenLineIsNamedInTheCause) {
  // The test writes no ripscrn.dat, so a row leading to the body must be recognised while that
  // file is absent.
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
  // Changes one field in a copy of good, so a row's cause can come from that field alone.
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
#ifdef _WIN32
      {"ANSI to a stream of the entries", with(&Config::ansiPath, "sagmax.dat:extra"),
       "the ANSI screen path on line 4 of sagmax.cfg names an alternate data stream, a hidden "
       "part of a file"},
      {"MONO to the body as Windows stores it", with(&Config::monoPath, "RIPSCRN.DAT. "),
       "the MONO screen path on line 3 of sagmax.cfg leads to sagmax's own 'ripscrn.dat'"},
#else
      // A colon is a byte like another in a POSIX name.
      {"ANSI to a file named with a colon", with(&Config::ansiPath, "sagmax.dat:extra"), ""},
      {"MONO to another name than the body's", with(&Config::monoPath, "RIPSCRN.DAT. "), ""},
#endif
      // These fail at the join, with causes of their own.
      {"RIP tail without its space", with(&Config::ripCopyTail, "sagmax.cfg"), ""},
      {"RIP to the body", with(&Config::ripCopyTail, " ripscrn.dat"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Either throwIf() returns and the row must expect no cause, or the caught text must match. A
    // row with "" that does fail therefore shows the unexpected cause.
    try {
      throwIf(screenDestinationsFailure(c.config, RipScreenBuilder{}));
      EXPECT_EQ(c.cause, "");
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.what(), c.cause);
    }
  }
}

}  // namespace
}  // namespace sagmax
