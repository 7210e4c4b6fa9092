#include "screens/screen_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/break_signal.h"
#include "platform/failure.h"
#include "platform/file_replacement.h"
#include "support/scratch_dir.h"

namespace sagmax {
namespace {

// Every file in the folder with its bytes, to see what changed and what was left behind.
std::map<std::string, std::string> listing(const ScratchDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory()) {
      files[name + "/"] = "";
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    files[name] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

class ScreenSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"mono.asc", "ansi.ans", "rip.rip"}) {
      dir_.write(name, std::string("yesterday's ") + name + "\r\n");
    }
  }

  // The set of the three screens with today's contents.
  void addAll(ScreenSet& screens) {
    screens.add("MONO screen", dir_.file("mono.asc"), "today's MONO\r\n");
    screens.add("ANSI screen", dir_.file("ansi.ans"), "today's ANSI\r\n");
    screens.add("RIP screen", dir_.file("rip.rip"), "today's RIP\r\n");
  }

  ScratchDir dir_;
};

TEST_F(ScreenSetTest, PutsEveryScreenInPlaceAndLeavesNothingBeside) {
  ScreenSet screens;
  addAll(screens);
  // Nothing is changed, nor made, before the screens are put in place.
  const auto before = listing(dir_);
  EXPECT_EQ(before.size(), 3u);
  EXPECT_EQ(before.at("mono.asc"), "yesterday's mono.asc\r\n");
  screens.putInPlace();
  const std::map<std::string, std::string> want{{"ansi.ans", "today's ANSI\r\n"},
                                                {"mono.asc", "today's MONO\r\n"},
                                                {"rip.rip", "today's RIP\r\n"}};
  EXPECT_EQ(listing(dir_), want);
}

TEST_F(ScreenSetTest, ABreakBeforeTheScreensArePutInPlaceChangesNone) {
  const auto before = listing(dir_);
  {
    ScreenSet screens;
    addAll(screens);
    installBreakHandler();
    pressBreakKey();
    EXPECT_THROW(screens.putInPlace(), BreakRequested);
    resetBreak();
  }
  EXPECT_EQ(listing(dir_), before);
}

TEST_F(ScreenSetTest, AFailureAfterTheFirstRenameNamesTheScreensThatChangedOrPutsThemBack) {
  ScreenSet screens;
  addAll(screens);
  // Something takes the RIP screen's place after it was looked at: a folder, with a file in it
  // so that no rename can replace it.
  std::filesystem::remove(dir_.file("rip.rip"));
  std::filesystem::create_directory(dir_.file("rip.rip"));
  dir_.write("rip.rip/inside", "x");
  try {
    screens.putInPlace();
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    const std::string cause = failure.what();
#ifdef _WIN32
    // The old screens were kept aside, and the two renamed go back.
    EXPECT_EQ(failure.whatFailed(),
              "cannot replace the RIP screen " + quoted(dir_.file("rip.rip")));
#else
    const std::string changed = "; the MONO screen " + quoted(dir_.file("mono.asc")) +
                                " and the ANSI screen " + quoted(dir_.file("ansi.ans")) +
                                " show the new maxim already";
    ASSERT_GT(cause.size(), changed.size()) << cause;
    EXPECT_EQ(cause.substr(cause.size() - changed.size()), changed) << cause;
#endif
  }
  const auto after = listing(dir_);
#ifdef _WIN32
  EXPECT_EQ(after.at("mono.asc"), "yesterday's mono.asc\r\n");
  EXPECT_EQ(after.at("ansi.ans"), "yesterday's ansi.ans\r\n");
#else
  EXPECT_EQ(after.at("mono.asc"), "today's MONO\r\n");
  EXPECT_EQ(after.at("ansi.ans"), "today's ANSI\r\n");
#endif
  EXPECT_EQ(after.size(), 3u) << "a temporary file is left";
}

TEST_F(ScreenSetTest, AScreenWrittenInPlaceWaitsUntilTheOthersAreMadeWhole) {
  // The MONO screen has two names, so it is written where it stands; the ANSI screen's new
  // file cannot be made, as in a folder gone since the screen was taken.
  std::filesystem::create_hard_link(dir_.file("mono.asc"), dir_.file("second-name.asc"));
  std::filesystem::create_directory(dir_.file("gone"));
  ScreenSet screens;
  screens.add("MONO screen", dir_.file("mono.asc"), "today's MONO\r\n");
  screens.add("ANSI screen", dir_.file("gone/ansi.ans"), "today's ANSI\r\n");
  screens.add("RIP screen", dir_.file("rip.rip"), "today's RIP\r\n");
  std::filesystem::remove(dir_.file("gone"));
  const auto before = listing(dir_);
  try {
    screens.putInPlace();
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.whatFailed(), "cannot open " + quoted(dir_.file("gone/ansi.ans")));
  }
  EXPECT_EQ(listing(dir_), before);
}

TEST_F(ScreenSetTest, TwoScreensOfOneFileLeaveTheLaterOnesBytesUnderTheFirstName) {
  std::filesystem::remove(dir_.file("mono.asc"));
  ScreenSet screens;
  screens.add("MONO screen", dir_.file("both.scr"), "today's MONO\r\n");
  screens.add("ANSI screen", dir_.file("./both.scr"), "today's ANSI\r\n");
  screens.putInPlace();
  const auto after = listing(dir_);
  EXPECT_EQ(after.at("both.scr"), "today's ANSI\r\n");
  EXPECT_EQ(after.size(), 3u);
}

TEST_F(ScreenSetTest, AScreenThatCannotBePutInPlaceIsRefusedBeforeAnythingChanges) {
  std::filesystem::create_directory(dir_.file("folder.asc"));
  struct Case {
    std::string label;
    std::string path;
  };
  const Case cases[] = {
      {"a folder on the way missing", dir_.file("missing/rip.rip")},
      {"a folder at the name", dir_.file("folder.asc")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto before = listing(dir_);
    ScreenSet screens;
    screens.add("MONO screen", dir_.file("mono.asc"), "today's MONO\r\n");
    try {
      screens.add("RIP screen", c.path, "today's RIP\r\n");
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.whatFailed(), "cannot open " + quoted(c.path));
    }
    EXPECT_EQ(listing(dir_), before);
  }
}

// The verdict that ScreenSet::add() throws, and that the check and the preview report: a
// screen is refused only where putting it in place would fail.
TEST_F(ScreenSetTest, TheStagingVerdictRefusesOnlyWhatCannotBePutInPlace) {
  std::filesystem::create_directory(dir_.file("folder.asc"));
  std::filesystem::create_directory(dir_.file(std::string("mono.asc") + kReplacementSuffix));
#ifdef _WIN32
  const std::string device = "NUL";
#else
  const std::string device = "/dev/null";
#endif
  const struct {
    const char* name;
    std::string path;
    bool refused;
  } cases[] = {
      {"a screen that is there", dir_.file("mono.asc"), false},
      {"a new screen", dir_.file("new.asc"), false},
      {"a folder at the old temporary name", dir_.file("mono.asc"), false},
      {"a device", device, false},
      {"a folder at the screen's name", dir_.file("folder.asc"), true},
      {"a missing folder on the way", dir_.file("missing/m.asc"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Failure> verdict = stagingFailure(c.path, identifyPath(c.path));
    EXPECT_EQ(verdict.has_value(), c.refused);
    if (verdict) {
      // Always with a cause to show.
      EXPECT_FALSE(verdict->reason().empty());
    }
    ScreenSet screens;
    if (c.refused) {
      EXPECT_THROW(screens.add("MONO screen", c.path, "x"), Failure);
    } else {
      EXPECT_NO_THROW(screens.add("MONO screen", c.path, "x"));
    }
  }
}

}  // namespace
}  // namespace sagmax
