/*
 * Checks how identifyPath describes what a path leads to, and how sameFile compares two such
 * descriptions even when the file does not exist yet. The fixture moves the process into a scratch
 * directory that holds the file sagmax.dat and the empty folder sub, so the tests can use relative
 * spellings. They go from spellings and hard links to the fields of a FileIdentity and, outside
 * Windows, to symbolic links. The current directory belongs to the whole process, so these tests
 * cannot share a process with threads that rely on it.
 */
#include "platform/file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scratch_dir.h"

namespace sagmax {
namespace {

// Runs inside a scratch directory, as the program runs in the BBS's text directory.
class FileIdentityTest : public ::testing::Test {
 protected:
  // before_ is set in the initializer list, ahead of the move in the body, so it holds the
  // directory to go back to.
  FileIdentityTest() : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
    std::filesystem::create_directory("sub");
    dir_.write("sagmax.dat", "1:\r\n");
  }
  // The body runs before the members are destroyed, so the process has left the scratch directory
  // by the time dir_ goes.
  ~FileIdentityTest() override { std::filesystem::current_path(before_); }

  ScratchDir dir_;
  std::filesystem::path before_;
};

TEST_F(FileIdentityTest, SpellingsOfAFileThatExistsAndOfOneThatDoesNot) {
  struct Case {
    std::string spelling;
    bool sameAsEntries;  // leads to sagmax.dat, which exists
    bool sameAsBody;     // leads to ripscrn.dat, which does not exist yet
  };
  const std::string top = dir_.path().string();
  const Case cases[] = {
      {"./X", true, true},
      {"sub/../X", true, true},
      {"sub//..//X", true, true},
      {top + "/X", true, true},
      {"sub/X", false, false},
      {"X.bak", false, false},
      {"X/", false, false},
      {"/X", false, false},
#ifdef _WIN32
      // Windows folds letter case, drops dots and spaces at the end of a name, and resolves
      // a drive's current folder before it looks at anything.
      {"UPPER", true, true},
      {"X.", true, true},
      {"X ", true, true},
      {"X. .", true, true},
      {top.substr(0, 2) + "X", true, true},
      {"\\\\?\\" + std::filesystem::absolute("X").string(), true, true},
      // Windows takes ".." away before it looks at the folders.
      {"missing/../X", true, true},
#else
      {"missing/../X", false, false},
      {"UPPER", false, false},
      {"X.", false, false},
      {"X ", false, false},
#endif
  };
  for (const Case& c : cases) {
    // Each spelling is tried with a file that exists and one that does not, since a missing file
    // has no identity of its own on disk to compare.
    for (const std::string name : {"sagmax.dat", "ripscrn.dat"}) {
      std::string path = c.spelling;
      if (path == "UPPER") {
        path = name == "sagmax.dat" ? "SAGMAX.DAT" : "RIPSCRN.DAT";
      } else {
        // The X stands for the file name: "sub/../X" becomes "sub/../ripscrn.dat". A spelling
        // without it, such as "UPPER", has to be handled in the branch above.
        path.replace(path.find('X'), 1, name);
      }
      SCOPED_TRACE("'" + path + "'");
      EXPECT_EQ(sameFile(identifyPath(path), identifyPath(name)),
                name == "sagmax.dat" ? c.sameAsEntries : c.sameAsBody);
      // Asked the other way round as well, because the answer must not depend on the order of the
      // arguments.
      EXPECT_EQ(sameFile(identifyPath(name), identifyPath(path)),
                name == "sagmax.dat" ? c.sameAsEntries : c.sameAsBody);
    }
  }
  EXPECT_FALSE(std::filesystem::exists("ripscrn.dat")) << "asking creates nothing";
}

TEST_F(FileIdentityTest, AHardLinkIsTheSameFileAndACopyIsNot) {
  std::filesystem::create_hard_link("sagmax.dat", "hard.scr");
  // This copy has the same last name and the same bytes as the file above it, so neither of those
  // can be what decides.
  dir_.write("sub/sagmax.dat", "1:\r\n");
  EXPECT_TRUE(sameFile(identifyPath("hard.scr"), identifyPath("sagmax.dat")));
  EXPECT_FALSE(sameFile(identifyPath("sub/sagmax.dat"), identifyPath("sagmax.dat")));
}

TEST_F(FileIdentityTest, TellsWhatStandsAtAPath) {
  const FileIdentity entries = identifyPath("sagmax.dat");
  EXPECT_TRUE(entries.exists());
  EXPECT_TRUE(entries.regular);
  EXPECT_FALSE(entries.link);
  const FileIdentity folder = identifyPath("sub");
  EXPECT_TRUE(folder.exists() && folder.folder && !folder.regular);
  // The folder gone does not exist, so no file could be created there: the path is not known, and
  // missingFolder tells this cause from others.
  const FileIdentity missing = identifyPath("gone/x.asc");
  EXPECT_FALSE(missing.known());
  EXPECT_TRUE(missing.missingFolder);
  // A name of 300 letters is over the usual limit of 255, which gives an unknown path whose folder
  // is not to blame.
  const FileIdentity tooLong = identifyPath(std::string(300, 'm'));
  EXPECT_FALSE(tooLong.known());
  EXPECT_FALSE(tooLong.missingFolder) << tooLong.reason;
#ifdef _WIN32
  const FileIdentity null = identifyPath("NUL");
  const FileIdentity stream = identifyPath("sagmax.dat:extra");
  EXPECT_FALSE(stream.known());
  EXPECT_EQ(stream.reason, "it names an alternate data stream of a file, not a file");
#else
  const FileIdentity null = identifyPath("/dev/null");
  EXPECT_EQ(tooLong.reason, "File name too long");
#endif
  EXPECT_TRUE(null.exists() && null.nullDevice);
  EXPECT_FALSE(entries.nullDevice);
}

#ifndef _WIN32
// Wine cannot make a Windows symbolic link; the end-to-end tests follow Unix ones there.
TEST_F(FileIdentityTest, FollowsALinkThatLeadsNowhereAsCreatingAFileWould) {
  std::filesystem::create_symlink("sub/made.asc", "new.asc");
  std::filesystem::create_symlink("new.asc", "twice.asc");
  std::filesystem::create_symlink("loop.asc", "loop.asc");
  std::filesystem::create_symlink("gone/x.asc", "into-missing.asc");
  // A relative link target counts from the folder the link lies in, so "../ripscrn.dat" inside sub
  // means the file at the top, not one above the scratch directory.
  std::filesystem::create_symlink("../ripscrn.dat", "sub/body.asc");
  std::filesystem::create_symlink("../sagmax.dat", "sub/entries.asc");

  const FileIdentity twice = identifyPath("twice.asc");
  EXPECT_EQ(twice.kind, FileIdentity::Kind::kToBeCreated);
  EXPECT_TRUE(twice.link);
  // twice.asc leads to new.asc, and that to sub/made.asc, which is missing though its folder
  // exists. The "./" is the folder of the link, put before its target.
  EXPECT_EQ(twice.createdAt, "./sub/made.asc");
  EXPECT_TRUE(sameFile(identifyPath("twice.asc"), identifyPath("sub/made.asc")));
  EXPECT_TRUE(sameFile(identifyPath("sub/body.asc"), identifyPath("ripscrn.dat")));
  EXPECT_TRUE(sameFile(identifyPath("sub/entries.asc"), identifyPath("sagmax.dat")));

  const FileIdentity loop = identifyPath("loop.asc");
  EXPECT_FALSE(loop.known());
  EXPECT_EQ(loop.reason, "Too many levels of symbolic links");
  const FileIdentity intoMissing = identifyPath("into-missing.asc");
  EXPECT_FALSE(intoMissing.known());
  EXPECT_TRUE(intoMissing.missingFolder);
  // createdAt is filled in even though the path is not known, so it still shows where the link
  // led.
  EXPECT_EQ(intoMissing.createdAt, "./gone/x.asc");

  EXPECT_TRUE(isLinkOrSpecial(identifyPath("new.asc")));
  // A plain folder counts as special here, while a path where nothing stands yet does not.
  EXPECT_TRUE(isLinkOrSpecial(identifyPath("sub")));
  EXPECT_FALSE(isLinkOrSpecial(identifyPath("sagmax.dat")));
  EXPECT_FALSE(isLinkOrSpecial(identifyPath("ripscrn.dat")));
}
#endif

}  // namespace
}  // namespace sagmax
