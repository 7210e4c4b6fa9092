/*
 * Checks how a RIP screen is made from a fixed header file and a body built from the entry, and
 * which copy destinations are refused. The builder takes its file names from public fields, so
 * tests point them into a scratch directory before calling it. joinFailure() and headerFailure()
 * hand back their result, and throwIf() turns a failure into an exception whose texts are
 * compared. The header must come through the join tests unchanged.
 */
#include "screens/rip_screen_builder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "input/config.h"
#include "platform/failure.h"
#include "screen_test_support.h"
#include "screens/screen_file.h"
#include "support/system_reason.h"

namespace sagmax {
namespace {

using screen_test::GoldenCase;
using screen_test::readBytes;
using screen_test::sameBytes;
using screen_test::ScratchDir;
using screen_test::writeBytes;
using namespace std::string_literals;

TEST(RipScreenBuilder, MakesTheGoldenBodies) {
  // The body is built from the entry alone, so the cases that vary the system name are not needed
  // here.
  for (const GoldenCase& c : screen_test::kEntryGoldenCases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(sameBytes(readBytes(screen_test::goldenPath(c.name + ".rip")),
                          screenText(ripBodyLines(c.entry))));
  }
}

// The length stays the same from an empty entry up to fields of 2000 characters, so fields are
// padded or cut to fixed widths.
TEST(RipScreenBuilder, BodyIsAlways327Bytes) {
  const std::vector<Entry> entries{
      screen_test::kEmptyEntry,
      screen_test::kLongAttributionEntry,
      {std::string(2000, 'a'), std::string(55, 'b'), std::string(54, 'c'), std::string(500, 'd')},
  };
  for (const Entry& entry : entries) {
    EXPECT_EQ(screenText(ripBodyLines(entry)).size(), 327u);
  }
}

TEST(RipScreenBuilder, CopyCommandLineAppendsTheTailUnchanged) {
  struct Case {
    std::string tail;
    std::string want;
  };
  // The tail is added without a separator, so "maxim.rip" with no leading space runs into the
  // body's name. This function only builds the text; joinFailure() is what refuses such a tail.
  const std::vector<Case> cases{
      {" c:\\bbs\\rip\\maxim.rip", "copy sagmax.nfo + ripscrn.dat c:\\bbs\\rip\\maxim.rip"},
      {"", "copy sagmax.nfo + ripscrn.dat"},
      {"maxim.rip", "copy sagmax.nfo + ripscrn.datmaxim.rip"},
      {"  two  ", "copy sagmax.nfo + ripscrn.dat  two  "},
  };
  for (const Case& c : cases) EXPECT_EQ(copyCommandLine(c.tail), c.want);
}

// A scratch directory holding a header whose bytes a careless copy would change: NUL, Ctrl-Z,
// lone LF and CR LF.
class RipJoinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    builder_.headerName = dir_.file("sagmax.nfo");
    // Only the name is set. The body file itself does not exist unless a test writes it.
    builder_.bodyName = dir_.file("ripscrn.dat");
    writeBytes(builder_.headerName, kHeader);
  }

  // Checks the join for tail and expects it to fail with reason; the header stays as it was.
  void expectJoinFails(const std::string& tail, const std::string& whatFailed,
                       const std::string& reason) {
    Config config;
    config.ripCopyTail = tail;
    try {
      throwIf(builder_.joinFailure(config));
      // Reached only when throwIf() did not throw. The header is still compared afterwards.
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.whatFailed(), whatFailed);
      EXPECT_EQ(failure.reason(), reason);
    }
    EXPECT_TRUE(sameBytes(kHeader, readBytes(builder_.headerName))) << "header";
  }

  // The s suffix keeps the whole literal. Without it the string would end at the NUL, and the
  // Ctrl-Z and the lone LF would never be tested.
  const std::string kHeader = "!|*|header\r\n\0\x1A tail\n"s;
  ScratchDir dir_;
  RipScreenBuilder builder_;
};

TEST_F(RipJoinTest, ScreenIsHeaderThenBodyAndMakesNoBodyFile) {
  // The header is read from disk, but the body is joined in memory, which is why no body file may
  // appear.
  const std::string screen = builder_.screen(screen_test::kOrdinaryEntry);
  EXPECT_TRUE(sameBytes(kHeader + readBytes(screen_test::goldenPath("ordinary.rip")), screen));
  EXPECT_FALSE(std::filesystem::exists(builder_.bodyName));
  EXPECT_TRUE(sameBytes(kHeader, readBytes(builder_.headerName)));
}

TEST_F(RipJoinTest, TailOf95CharactersIsTheLongestAccepted) {
  const std::string destination = dir_.file("maxim.rip");
  std::string tail = "  " + destination;
  // The fixed part of the command is 29 characters, so a tail of 95 makes 124. Padding with blanks
  // reaches that length without changing the destination, as long as the scratch path fits in 93
  // characters; resize() would cut a longer one.
  tail.resize(95, ' ');
  ASSERT_EQ(copyCommandLine(tail).size(), 124u);
  Config config;
  config.ripCopyTail = tail;
  EXPECT_NO_THROW(throwIf(builder_.joinFailure(config)));
  // One more blank makes 125 characters and is refused, although the destination is still the
  // same.
  tail.push_back(' ');
  config.ripCopyTail = tail;
  EXPECT_THROW(throwIf(builder_.joinFailure(config)), Failure);
}

TEST_F(RipJoinTest, RefusedTailsJoinNothing) {
  const std::string destination = dir_.file("maxim.rip");
  const std::string link = dir_.file("header-link.rip");
  // A second name for the header: a symbolic link, or a hard link where the system makes no
  // symbolic ones (Windows without the privilege for them, Wine).
  std::error_code noSymbolicLink;
  // The error_code overload reports a refusal instead of throwing, so the hard link can take over.
  // Both kinds of link lead to the header's bytes.
  std::filesystem::create_symlink(builder_.headerName, link, noSymbolicLink);
  if (noSymbolicLink) std::filesystem::create_hard_link(builder_.headerName, link);
  std::string tooLong = " " + destination;
  tooLong.resize(96, ' ');

  struct Case {
    std::string label;
    std::string tail;
    std::string reason;
  };
  // The header has to be recognised as a file, not by its spelling: a link and a path through "."
  // are refused too. The reason gives the header's configured name, not the one in the tail.
  const std::vector<Case> cases{
      {"96 characters", tooLong, "copy command longer than 124 characters"},
      {"blank", "    ", "copy command names no destination"},
      {"empty", "", "copy command names no destination"},
      {"no leading space", destination,
       "destination runs into " + sagmax::quoted(builder_.bodyName)},
      {"the header", " " + builder_.headerName + " ",
       "destination is " + sagmax::quoted(builder_.headerName)},
      {"the header by a link", " " + link, "destination is " + sagmax::quoted(builder_.headerName)},
      {"the header by another spelling", " " + dir_.file(".") + "/sagmax.nfo",
       "destination is " + sagmax::quoted(builder_.headerName)},
      // Before the body exists, as the check runs, and after.
      {"the body", " " + builder_.bodyName, "destination is " + sagmax::quoted(builder_.bodyName)},
  };
  // The pass without a body comes first because the second pass leaves the file behind. Refusing
  // the body's name while no such file exists means the check cannot rest on comparing existing
  // files alone.
  for (const bool bodyThere : {false, true}) {
    if (bodyThere) writeBytes(builder_.bodyName, "a body\r\n");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.label + (bodyThere ? ", body there" : ""));
      expectJoinFails(c.tail, "cannot join the RIP screen", c.reason);
      EXPECT_FALSE(std::filesystem::exists(destination));
      // The link must still be what was created: a symbolic link if the system allowed one,
      // otherwise a hard link, which is_symlink() reports as false.
      EXPECT_EQ(std::filesystem::is_symlink(link), !noSymbolicLink);
      EXPECT_TRUE(sameBytes(kHeader, readBytes(link)));
    }
  }
}

TEST(RipScreenBuilder, RemoveLeftoverBodyDeletesOneAndPassesWhenThereIsNone) {
  ScratchDir dir;
  RipScreenBuilder builder;
  builder.bodyName = dir.file("ripscrn.dat");
  writeBytes(builder.bodyName, screenText(ripBodyLines(screen_test::kOrdinaryEntry)));
  builder.removeLeftoverBody();
  EXPECT_FALSE(std::filesystem::exists(builder.bodyName));
  // The first call already deleted the file, so this one finds nothing and must not treat that as
  // a failure.
  EXPECT_NO_THROW(builder.removeLeftoverBody());
}

class CheckHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override { builder_.headerName = dir_.file("sagmax.nfo"); }

  // Runs the check and returns the failure's texts, or "passed".
  std::string check() const {
    try {
      throwIf(builder_.headerFailure());
      return "passed";
    } catch (const Failure& failure) {
      return failure.whatFailed() + ": " + failure.reason();
    }
  }

  ScratchDir dir_;
  RipScreenBuilder builder_;
};

TEST_F(CheckHeaderTest, ShippedHeaderPassesAndOneByteMoreDoesNot) {
  std::filesystem::copy_file(std::string(SAGMAX_SHIPPED_DATA) + "/sagmax.nfo", builder_.headerName);
  EXPECT_EQ(check(), "passed");
  // The temporary stream closes at the end of the statement, so the extra byte is in the file
  // before check() measures it. The expected 437 is the builder's own default, which this test
  // leaves alone.
  std::ofstream(builder_.headerName, std::ios::binary | std::ios::app) << '!';
  EXPECT_EQ(check(),
            sagmax::quoted(builder_.headerName) + " is 438 bytes, expected 437: wrong length");
}

TEST_F(CheckHeaderTest, OnlyTheExactLengthPasses) {
  struct Case {
    std::int64_t length;
    std::int64_t expected;
    std::string want;
  };
  const std::string name = builder_.headerName;
  const std::vector<Case> cases{
      {112, 112, "passed"},
      {111, 112, sagmax::quoted(name) + " is 111 bytes, expected 112: wrong length"},
      {113, 112, sagmax::quoted(name) + " is 113 bytes, expected 112: wrong length"},
      {0, 112, sagmax::quoted(name) + " is 0 bytes, expected 112: wrong length"},
      // A single-precision length could not tell these two apart.
      {16777217, 16777216,
       sagmax::quoted(name) + " is 16777217 bytes, expected 16777216: wrong length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    // Creates the file, or empties the one from the previous case, before it is given its new
    // length.
    writeBytes(name, "");
    // Sets the length directly, so the case of over 16 million bytes needs no string of that size.
    std::filesystem::resize_file(name, static_cast<std::uintmax_t>(c.length));
    builder_.expectedHeaderLength = c.expected;
    EXPECT_EQ(check(), c.want);
    // Measuring must not lengthen or shorten the file.
    EXPECT_EQ(std::filesystem::file_size(name), static_cast<std::uintmax_t>(c.length));
  }
}

TEST_F(CheckHeaderTest, MissingHeaderFailsAndStaysMissing) {
  builder_.expectedHeaderLength = 112;
  EXPECT_EQ(check(),
            "cannot open " + sagmax::quoted(builder_.headerName) + ": " + missingFileReason());
  // Opening the file in a mode that creates it would leave an empty header behind.
  EXPECT_FALSE(std::filesystem::exists(builder_.headerName));
}

TEST_F(CheckHeaderTest, ReadOnlyHeaderIsMeasured) {
  const std::string header(112, 'h');
  writeBytes(builder_.headerName, header);
  // Mode 0444 leaves read permission only, so for an ordinary user a check that also asked for
  // write access would fail here.
  ASSERT_EQ(::chmod(builder_.headerName.c_str(), 0444), 0);
  builder_.expectedHeaderLength = 112;
  EXPECT_EQ(check(), "passed");
  EXPECT_EQ(readBytes(builder_.headerName), header);
  // A wrong expectation on the same file shows that its length is really read, not that a
  // read-only file is simply let through.
  builder_.expectedHeaderLength = 100;
  EXPECT_EQ(check(),
            sagmax::quoted(builder_.headerName) + " is 112 bytes, expected 100: wrong length");
}

}  // namespace
}  // namespace sagmax
