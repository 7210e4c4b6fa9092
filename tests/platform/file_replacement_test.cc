#include "platform/file_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/failure.h"
#include "platform/whole_file.h"
#include "support/scratch_dir.h"

namespace sagmax {
namespace {

TEST(FileReplacement, TheOldFileStaysUntilTheCommit) {
  ScratchDir dir;
  const std::string name = dir.write("sagmax.dat", "old");
  FileReplacement replacement(name);
  replacement.write("new ");
  replacement.write("bytes");
  replacement.finish();
  EXPECT_EQ(readWholeFile(name), "old");
  EXPECT_EQ(readWholeFile(name + kReplacementSuffix), "new bytes");
  replacement.commit();
  EXPECT_EQ(readWholeFile(name), "new bytes");
  EXPECT_FALSE(std::filesystem::exists(name + kReplacementSuffix));
}

TEST(FileReplacement, OneNotCommittedLeavesTheOldFileAndNoTemporaryFile) {
  ScratchDir dir;
  const std::string name = dir.write("sagmax.dat", "old");
  {
    FileReplacement replacement(name);
    replacement.write("new");
    replacement.finish();
  }
  EXPECT_EQ(readWholeFile(name), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(FileReplacement, ATemporaryFileLeftByAKilledReplacementIsUsedAgain) {
  ScratchDir dir;
  const std::string name = dir.write("sagmax.dat", "old");
  dir.write(std::string("sagmax.dat") + kReplacementSuffix, "half of an earlier one");
  FileReplacement replacement(name);
  replacement.write("new");
  replacement.finish();
  replacement.commit();
  EXPECT_EQ(readWholeFile(name), "new");
}

TEST(FileReplacement, AMissingFileIsMade) {
  ScratchDir dir;
  const std::string name = dir.file("sagmax.dat");
  FileReplacement replacement(name);
  replacement.write("new");
  replacement.finish();
  replacement.commit();
  EXPECT_EQ(readWholeFile(name), "new");
}

}  // namespace
}  // namespace sagmax
