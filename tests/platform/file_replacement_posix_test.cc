/*
 * Checks how FileReplacement treats symbolic links, permission bits and names of the greatest
 * length. Each test takes the same steps in the same order, write, finish and commit, and then
 * looks at what the file system holds.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/failure.h"
#include "platform/file_replacement.h"
#include "platform/path.h"
#include "platform/whole_file.h"
#include "support/scratch_dir.h"

namespace sagmax {
namespace {

TEST(FileReplacementPosix, ALinkStaysALinkAndTheFileItLeadsToIsReplaced) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.path() / "real");
  const std::string target = dir.write("real/maxims.dat", "old");
  const std::string link = dir.file("sagmax.dat");
  // The target is relative, so it is resolved from the link's own folder; the check after the
  // commit expects this same text back.
  ASSERT_EQ(::symlink("real/maxims.dat", link.c_str()), 0);
  FileReplacement replacement(link);
  replacement.write("new");
  replacement.finish();
  // The temporary file lies beside the real one, so the rename stays on its file system.
  EXPECT_EQ(directoryOf(replacement.temporaryName()), directoryOf(target));
  EXPECT_TRUE(std::filesystem::exists(replacement.temporaryName()));
  replacement.commit();
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::read_symlink(link), "real/maxims.dat");
  EXPECT_EQ(readWholeFile(target), "new");
}

TEST(FileReplacementPosix, TheNewFileKeepsTheOldOnesPermissions) {
  ScratchDir dir;
  const std::string name = dir.write("sagmax.dat", "old");
  // 0640 differs from the usual modes of a new file, 0644 and 0600, so the test fails if the
  // replacement merely gets a default.
  ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
  FileReplacement replacement(name);
  replacement.write("new");
  replacement.finish();
  replacement.commit();
  struct stat status {};
  ASSERT_EQ(::stat(name.c_str(), &status), 0);
  // The mask drops the file type bits, which st_mode also holds.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(FileReplacementPosix, ALinkAtTheOldTemporaryNameIsNeverFollowed) {
  ScratchDir dir;
  const std::string name = dir.write("sagmax.dat", "old");
  const std::string victim = dir.write("victim", "keep me");
  // The link stands at the file's name plus the suffix. Opening that name for writing would go
  // through it and overwrite victim.
  ASSERT_EQ(::symlink("victim", (name + kReplacementSuffix).c_str()), 0);
  FileReplacement replacement(name);
  replacement.write("new");
  replacement.finish();
  replacement.commit();
  EXPECT_EQ(readWholeFile(victim), "keep me");
  EXPECT_EQ(readWholeFile(name), "new");
}

TEST(FileReplacementPosix, ANameOfTheLongestLengthIsReplaced) {
  ScratchDir dir;
  // 255 bytes is the usual limit for one name, so a temporary name made by adding a suffix to this
  // one could not be created.
  const std::string name = dir.write(std::string(255, 'n'), "old");
  FileReplacement replacement(name);
  replacement.write("new");
  replacement.finish();
  replacement.commit();
  EXPECT_EQ(readWholeFile(name), "new");
}

}  // namespace
}  // namespace sagmax
