/*
 * Holds the configuration check to its wording and to the line each finding is placed on. Most
 * tests take the configuration configWith makes, change a field or two, and let linesAbout run
 * checkConfigLines and keep what was said about the line of interest. The last two tests give
 * checkConfig and checkHeader files on disk, since there the reading itself is under test. Said
 * collects the report's lines throughout.
 */
#include "check/config_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/check_report.h"
#include "check/screen_target.h"
#include "input/config.h"
#include "platform/failure.h"
#include "support/scratch_dir.h"
#include "support/system_reason.h"

namespace sagmax {
namespace {

struct Said {
  std::vector<std::string> lines;
  // The callback holds this, so a Said has to stay where it was made: in a copy, the report would
  // still write to the first one's lines. Declared after lines, report is built once the vector
  // exists and destroyed before it.
  CheckReport report{[this](std::string_view line) { lines.emplace_back(line); }};
};

// The report lines about one line of the configuration, given as its file's six lines.
std::vector<std::string> linesAbout(const Config& config, std::string_view countLine, int line) {
  // The check gets the whole configuration; findings about other lines are dropped below, so a
  // test sees those of its own line.
  Said said;
  checkConfigLines("sagmax.cfg", config, countLine, said.report);
  const std::string prefix = "sagmax.cfg:" + std::to_string(line) + ": ";
  std::vector<std::string> about;
  for (const std::string& text : said.lines) {
    // rfind from position 0 can match at the start alone, so this asks whether text begins with
    // the prefix. A finding placed on the configuration as a whole, without a line number, does
    // not match and is dropped.
    if (text.rfind(prefix, 0) == 0) about.push_back(text.substr(prefix.size()));
  }
  return about;
}

#ifdef _WIN32
// A target that several screens can share, as the null device keeps nothing that a later screen
// could overwrite.
constexpr const char* kNullDevice = "NUL";
#else
constexpr const char* kNullDevice = "/dev/null";
#endif

// The three screens go to different files in dir, so that what a test finds comes from the fields
// it changes. The copy tail starts with a space because the join needs one; without it the
// destination runs into 'ripscrn.dat'.
Config configWith(const std::string& dir) {
  return {"The Lamplight BBS",       "", dir + "/sagmono.asc", dir + "/sagansi.ans",
          " " + dir + "/sagrip.rip", 81};
}

// The first line about a screen mentions its folder just when the folder can be used; otherwise a
// second line tells what is wrong with the path.
TEST(ConfigCheckTest, ScreenPathsAreJudgedByTheirFolders) {
  ScratchDir dir;
  const std::string top = dir.path().string();
  // The fixtures are a folder to write in, a folder under a screen's name, and a file standing
  // where a path needs a folder.
  std::filesystem::create_directory(dir.file("screens"));
  std::filesystem::create_directory(dir.file("taken.asc"));
  dir.write("plain", "");
  const struct {
    const char* name;
    std::string path;
    std::vector<std::string> want;
  } cases[] = {
      {"writable folder",
       top + "/screens/m.asc",
       {"MONO screen \"" + top + "/screens/m.asc\", in the folder \"" + top +
        "/screens\", which exists and is writable"}},
      {"missing folder",
       top + "/missing/m.asc",
       {"MONO screen \"" + top + "/missing/m.asc\"",
        "error: the folder \"" + top +
            "/missing\" does not exist; every run fails writing the "
            "MONO screen"}},
      {"folder that is a file",
       top + "/plain/m.asc",
       {"MONO screen \"" + top + "/plain/m.asc\"",
        "error: \"" + top + "/plain\" is not a folder; every run fails writing the MONO screen"}},
      {"path of a folder",
       top + "/taken.asc",
       {"MONO screen \"" + top + "/taken.asc\"",
        "error: \"" + top +
            "/taken.asc\" is a folder, not a file; every run fails writing the "
            "MONO screen"}},
      {"empty path",
       "",
       {"MONO screen \"\"",
        "error: the MONO screen path on line 3 of sagmax.cfg is empty; every run fails before "
        "writing a screen"}},
      {"one of the program's own files",
       "sagmax.dat",
       {"MONO screen \"sagmax.dat\"",
        "error: the MONO screen path on line 3 of sagmax.cfg leads to sagmax's own "
        "'sagmax.dat'; every run fails before writing a screen"}},
#ifdef _WIN32
      // Windows drops the space, or the dot, when it makes the file.
      {"trailing space",
       top + "/m.asc ",
       {"MONO screen \"" + top + "/m.asc \", in the folder \"" + top +
            "\", which exists and is writable",
        "warning: the MONO screen's name ends with a space or a dot, which the system drops: a "
        "run writes \"" +
            top + "/m.asc\""}},
      {"trailing dot",
       top + "/m.asc.",
       {"MONO screen \"" + top + "/m.asc.\", in the folder \"" + top +
            "\", which exists and is writable",
        "warning: the MONO screen's name ends with a space or a dot, which the system drops: a "
        "run writes \"" +
            top + "/m.asc\""}},
#else
      {"trailing space",
       top + "/m.asc ",
       {"MONO screen \"" + top + "/m.asc \", in the folder \"" + top +
            "\", which exists and is writable",
        "warning: the MONO screen's path ends with a space, which is part of the file's name"}},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Config config = configWith(top);
    config.monoPath = c.path;
    EXPECT_EQ(linesAbout(config, "81", 3), c.want);
  }
}

// A tail that cannot be joined has no destination, so its first line quotes the tail and names no
// RIP screen. The ./sagmax.nfo row does join: it is named as a destination and refused afterwards,
// for leading to the program's own file.
TEST(ConfigCheckTest, CopyTailFollowsTheJoinsRules) {
  ScratchDir dir;
  const std::string top = dir.path().string();
  // The longest tail the copy command has room for, and one character more.
  const std::string longest = " " + top + "/" + std::string(94 - top.size() - 1, 'r');
  // A space, top, a slash and 93 - top.size() letters add up to 95 whatever the scratch folder is
  // called, provided top has at most 93 characters. One more letter takes the command from 124
  // characters to 125, past the limit.
  ASSERT_EQ(longest.size(), 95u);
  const struct {
    const char* name;
    std::string tail;
    std::vector<std::string> want;
  } cases[] = {
      {"space and a path",
       " " + top + "/sagrip.rip",
       {"RIP copy tail \" " + top + "/sagrip.rip\": RIP screen \"" + top +
        "/sagrip.rip\", in the folder \"" + top + "\", which exists and is writable"}},
      {"95 characters",
       longest,
       {"RIP copy tail \"" + longest + "\": RIP screen \"" + longest.substr(1) +
        "\", in the folder \"" + top + "\", which exists and is writable"}},
      {"96 characters",
       longest + "r",
       {"RIP copy tail \"" + longest + "r\"",
        "error: cannot join the RIP screen: copy command longer than 124 characters; every "
        "run fails before writing a screen"}},
      {"no leading space",
       "sagrip.rip",
       {"RIP copy tail \"sagrip.rip\"",
        "error: cannot join the RIP screen: destination runs into 'ripscrn.dat'; every "
        "run fails before writing a screen"}},
      {"blank",
       "   ",
       {"RIP copy tail \"   \"",
        "error: cannot join the RIP screen: copy command names no destination; every run fails "
        "before writing a screen"}},
      {"the header itself",
       " ./sagmax.nfo",
       {"RIP copy tail \" ./sagmax.nfo\": RIP screen \"./sagmax.nfo\"",
        "error: the RIP screen destination on line 5 of sagmax.cfg leads to sagmax's own "
        "'sagmax.nfo'; every run fails before writing a screen"}},
      {"the old body file",
       " ripscrn.dat",
       {"RIP copy tail \" ripscrn.dat\"",
        "error: cannot join the RIP screen: destination is 'ripscrn.dat'; every run fails "
        "before writing a screen"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Config config = configWith(top);
    config.ripCopyTail = c.tail;
    EXPECT_EQ(linesAbout(config, "81", 5), c.want);
  }
}

TEST(ConfigCheckTest, TwoScreensAtOneFileAreAnErrorBeforeEitherExists) {
  ScratchDir dir;
  const std::string top = dir.path().string();
  // On POSIX systems sub/.. leads back to top only while sub exists; a later row also uses it as
  // the other folder.
  std::filesystem::create_directory(dir.path() / "sub");
  const std::string monoOverAnsi =
      "error: the ANSI screen goes to the same file as the MONO screen on line 3; a run writes "
      "the ANSI screen over it, so MONO callers are shown the ANSI screen";
  const std::string ansiOverRip =
      "error: the RIP screen goes to the same file as the ANSI screen on line 4; a run writes "
      "the RIP screen over it, so ANSI callers are shown the RIP screen";
  const struct {
    const char* name;
    std::string ansiPath;
    std::string ripCopyTail;
    std::uint64_t line;
    std::string want;  // empty when the screens go to different files
  } cases[] = {
      {"the same spelling", top + "/sagmono.asc", " " + top + "/sagrip.rip", 4, monoOverAnsi},
      {"a dot folder", top + "/./sagmono.asc", " " + top + "/sagrip.rip", 4, monoOverAnsi},
      {"a folder and back", top + "/sub/../sagmono.asc", " " + top + "/sagrip.rip", 4,
       monoOverAnsi},
      {"ANSI and RIP", top + "/sagrip.rip", " " + top + "//sagrip.rip", 5, ansiOverRip},
      {"another folder", top + "/sub/sagmono.asc", " " + top + "/sagrip.rip", 4, ""},
      {"the null device", kNullDevice, std::string(" ") + kNullDevice, 5, ""},
#ifndef _WIN32
      // Any device takes every screen, one after another, as a run writes them.
      {"another device", "/dev/zero", " /dev/zero", 5, ""},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Config config = configWith(top);
    // True for the device rows, where the tail is exactly a space and the ANSI path; all three
    // screens then share the device. The ANSI and RIP row has a double slash in its tail, so it
    // keeps its own MONO path.
    if (c.ripCopyTail == " " + c.ansiPath) config.monoPath = c.ansiPath;
    config.ansiPath = c.ansiPath;
    config.ripCopyTail = c.ripCopyTail;
    const std::vector<std::string> about = linesAbout(config, "81", c.line);
    // back() below needs at least one line.
    ASSERT_FALSE(about.empty());
    if (c.want.empty()) {
      EXPECT_EQ(about.back().find("goes to the same file"), std::string::npos) << about.back();
    } else {
      EXPECT_EQ(about.back(), c.want);
    }
    EXPECT_EQ(std::filesystem::exists(dir.path() / "sagmono.asc"), false) << "nothing is written";
  }
}

TEST(ConfigCheckTest, EntryCountShowsHowItWasWritten) {
  ScratchDir dir;
  const struct {
    std::int16_t count;
    std::string line;
    std::vector<std::string> want;
  } cases[] = {
      {81, "81", {"entry count 81"}},
      {81, " 81 ", {"entry count 81"}},
      {81, "&H51", {"entry count 81, written \"&H51\""}},
      {81, "81.4", {"entry count 81, written \"81.4\""}},
      {81, "81 entries", {"entry count 81, written \"81 entries\""}},
      {0,
       "",
       {"entry count 0, written \"\"",
        "warning: an entry count of 0 makes every run pick entry 1"}},
      {-5,
       "-5",
       {"entry count -5",
        "warning: a negative entry count makes runs pick from -4 to 0, and keys such "
        "as \"-4:\" match no ordinary entry"}},
      // No time of day makes the generator draw 0, the one draw that would pick 1.
      {-1,
       "-1",
       {"entry count -1",
        "warning: a negative entry count makes runs pick from 0, and keys such as \"0:\" match "
        "no ordinary entry"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("line 6 \"" + c.line + "\"");
    Config config = configWith(dir.path().string());
    config.entryCount = c.count;
    EXPECT_EQ(linesAbout(config, c.line, 6), c.want);
  }
}

// Callers' terminals show code page 437, so a name saved as UTF-8 reaches them garbled; a
// name in code page 437, accents included, is what they should get.
TEST(ConfigCheckTest, SystemNameInUtf8IsShownAsCallersSeeIt) {
  ScratchDir dir;
  // Bytes C3 A9, one e-acute in UTF-8, are the two characters 251C and 2310 in code page 437, and
  // the three bytes of a curly quote become three characters. The advice comes from
  // recodingAdviceText, so its wording is not pinned here.
  const struct {
    std::string name;
    std::vector<std::string> want;
  } cases[] = {
      {"Caf\xc3\xa9 \xe2\x80\x9cLamplight\xe2\x80\x9d",
       {"system name \"Caf\xc3\xa9 \xe2\x80\x9cLamplight\xe2\x80\x9d\"",
        "warning: the system name is UTF-8 text, which callers see as \"Caf\u251C\u2310 "
        "\u0393\u00C7\u00A3Lamplight\u0393\u00C7\u00A5\"; save the file in code page 437 (" +
            recodingAdviceText(437) + ")"}},
      // E-acute in code page 437 is the lone byte 82, which is no UTF-8.
      {"Caf\x82 BBS", {"system name \"Caf\x82 BBS\""}},
      {"The Lamplight BBS", {"system name \"The Lamplight BBS\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Config config = configWith(dir.path().string());
    config.systemName = c.name;
    EXPECT_EQ(linesAbout(config, "81", 1), c.want);
  }
}

TEST(ConfigCheckTest, FileARunCannotReadIsAnErrorWithoutACount) {
  ScratchDir dir;
  const struct {
    const char* name;
    std::string bytes;
    std::string want;
  } cases[] = {
      {"five lines", "a\r\nb\r\nc\r\nd\r\n e\r\n",
       "sagmax.cfg: error: the file has 5 lines, and a run needs six; every run fails (cannot "
       "read a number from " +
           sagmax::quoted(dir.file("sagmax.cfg")) + ": input past end)"},
      {"count out of range", "a\r\nb\r\nc\r\nd\r\n e\r\n40000\r\n",
       "sagmax.cfg:6: error: cannot read a number from " + sagmax::quoted(dir.file("sagmax.cfg")) +
           ": overflow; every run fails"},
      {"a first line too long", std::string(32767, 'n') + "\r\nb\r\nc\r\nd\r\n e\r\n1\r\n",
       "sagmax.cfg:1: error: cannot read " + sagmax::quoted(dir.file("sagmax.cfg")) +
           ": line too long; every run fails"},
      {"a path too long on line 4", "a\r\nb\r\nc\r\n" + std::string(40000, 'p') + "\r\n e\r\n1\r\n",
       "sagmax.cfg:4: error: cannot read " + sagmax::quoted(dir.file("sagmax.cfg")) +
           ": line too long; every run fails"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = dir.write("sagmax.cfg", c.bytes);
    Said said;
    EXPECT_EQ(checkConfig(name, said.report), std::nullopt);
    ASSERT_EQ(said.lines.size(), 1u);
    // The place is given by the bare name the report knows the file by.
    EXPECT_EQ(said.lines[0].substr(name.size()), c.want.substr(std::string("sagmax.cfg").size()));
  }
  Said missing;
  EXPECT_EQ(checkConfig(dir.file("none.cfg"), missing.report), std::nullopt);
  EXPECT_EQ(missing.report.errors(), 1);
}

TEST(ConfigCheckTest, HeaderLengthIsComparedWithTheExpectedOne) {
  ScratchDir dir;
  // Filler is enough, because these rows turn on the length and not on what the header says.
  const std::string header = dir.write("sagmax.nfo", std::string(437, 'h'));
  const struct {
    std::int64_t expected;
    std::string want;
  } cases[] = {
      {437, ": RIP header of 437 bytes, the length this build expects"},
      {438, ": error: '" + header +
                "' is 437 bytes, expected 438: wrong length; every run fails before writing a "
                "screen"},
  };
  RipScreenBuilder rip;
  rip.headerName = header;
  for (const auto& c : cases) {
    Said said;
    rip.expectedHeaderLength = c.expected;
    checkHeader(rip, said.report);
    EXPECT_EQ(said.lines, std::vector<std::string>{header + c.want});
  }
  // As the run fails on it, creating nothing.
  Said missing;
  // The expected length is still 438 from the last row, which has no effect: the open fails first.
  rip.headerName = dir.file("gone.nfo");
  checkHeader(rip, missing.report);
  EXPECT_EQ(missing.lines,
            std::vector<std::string>{dir.file("gone.nfo") + ": error: cannot open '" +
                                     dir.file("gone.nfo") + "': " + missingFileReason() +
                                     "; every run fails before writing a screen"});
  // Checking never creates it.
  EXPECT_FALSE(std::filesystem::exists(dir.file("gone.nfo")));
}

}  // namespace
}  // namespace sagmax
