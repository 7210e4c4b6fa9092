/*
 * Checks the life of a FileReplacement: writes gather in a temporary file beside the target,
 * finish leaves the target as it was, and commit puts the new bytes in its place. An object
 * destroyed without a commit takes its temporary file with it. The tests also cover the temporary
 * name, which must not clash with another replacement or with files already there.
 */
#include "platform/file_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/failure.h"
#include "platform/path.h"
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
  // After finish the new bytes can be read in full under the temporary name, but the target still
  // has its old contents.
  EXPECT_EQ(readWholeFile(name), "old");
  const std::string temporary = replacement.temporaryName();
  EXPECT_EQ(readWholeFile(temporary), "new bytes");
  replacement.commit();
  EXPECT_EQ(readWholeFile(name), "new bytes");
  EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST(FileReplacement, TheTemporaryFileHasAShortNameOfItsOwnBesideTheFile) {
  ScratchDir dir;
  const std::string name = dir.file(std::string(200, 'm') + ".asc");
  // Both objects are alive at once for one target, so a temporary name worked out from the target
  // alone would clash.
  FileReplacement first(name);
  FileReplacement second(name);
  for (const FileReplacement* replacement : {&first, &second}) {
    const std::string temporary = replacement->temporaryName();
    EXPECT_EQ(directoryOf(temporary), directoryOf(name));
    EXPECT_TRUE(lastNameOf(temporary).ends_with(kReplacementSuffix)) << temporary;
    // The name is eight characters plus the suffix, although the target's own last name has 204,
    // so a long target cannot push it over the limit.
    EXPECT_EQ(lastNameOf(temporary).size(), 8 + std::string(kReplacementSuffix).size());
    EXPECT_TRUE(std::filesystem::exists(temporary));
  }
  EXPECT_NE(first.temporaryName(), second.temporaryName());
}

TEST(FileReplacement, OneNotCommittedLeavesTheOldFileAndNoTemporaryFile) {
  ScratchDir dir;
  const std::string name = dir.write("sagmax.dat", "old");
  {
    // The inner block ends this object's life after finish but without commit, so the checks below
    // see what its destructor left.
    FileReplacement replacement(name);
    replacement.write("new");
    replacement.finish();
  }
  EXPECT_EQ(readWholeFile(name), "old");
  // Counts the entries in the directory: the one left is sagmax.dat, so no temporary file remains
  // under any name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(FileReplacement, WhatStandsAtTheOldTemporaryNamesIsLeftAlone) {
  ScratchDir dir;
  const std::string name = dir.write("sagmax.dat", "old");
  const std::string file = dir.write(std::string("sagmax.dat") + kReplacementSuffix, "not ours");
  const std::string folder = dir.file(std::string("sagmax.cfg") + kReplacementSuffix);
  std::filesystem::create_directory(folder);
  // sagmax.dat exists and sagmax.cfg does not, so the loop covers both replacing and creating,
  // with a file in the way for one and a folder for the other.
  for (const std::string& each : {name, dir.file("sagmax.cfg")}) {
    FileReplacement replacement(each);
    replacement.write("new");
    replacement.finish();
    replacement.commit();
    EXPECT_EQ(readWholeFile(each), "new");
  }
  EXPECT_EQ(readWholeFile(file), "not ours");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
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
