#include "import/maxim_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/whole_file.h"
#include "support/scratch_dir.h"

namespace sagmax {
namespace {

const std::vector<NumberedEntry> kAdded{{82, {"one", "two", "", "Sage"}}, {83, {"x", "", "", ""}}};
const std::string kAddedBytes = "\r\n82:\r\none\r\ntwo\r\n\r\nSage\r\n\r\n83:\r\nx\r\n\r\n\r\n\r\n";

TEST(MaximFile, ReadsKeysAndEntriesAsARunDoes) {
  ScratchDir dir;
  const std::string name =
      dir.write("sagmax.dat",
                "heading\r\n 1: "
                "\r\na\r\nb\r\nc\r\nd\r\n\r\n7:\r\ne\nf\rg\r\nh\r\n017:\r\n3:\r\ncut short\r\n");
  const MaximFile file = readMaximFile(name);
  EXPECT_EQ(file.highestKey, 7);
  const std::unordered_map<std::string, int> want{{"a\rb\rc\rd", 1}, {"e\rf\rg\rh", 7}};
  EXPECT_EQ(file.entries, want);
}

TEST(MaximFile, AMissingFileHasNoEntries) {
  ScratchDir dir;
  const MaximFile file = readMaximFile(dir.file("sagmax.dat"));
  EXPECT_EQ(file.highestKey, 0);
  EXPECT_TRUE(file.entries.empty());
}

TEST(MaximFile, AddsEntriesWhereARunWillReadThem) {
  struct Case {
    const char* name;
    std::string old;
    std::string want;
  };
  const std::string entry = "81:\r\na\r\nb\r\nc\r\nd\r\n";
  const std::vector<Case> cases{
      {"after a last line end", entry, entry + kAddedBytes},
      {"a line end first when the last line has none", entry + "tail",
       entry + "tail\r\n" + kAddedBytes},
      {"after LF line ends", "81:\na\nb\nc\nd\n", "81:\na\nb\nc\nd\n" + kAddedBytes},
      {"before a Ctrl-Z, keeping what follows it",
       entry + "\x1A"
               "old notes",
       entry + kAddedBytes +
           "\x1A"
           "old notes"},
      {"an empty file gets no blank line first", "", kAddedBytes.substr(2)},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    const std::string name = dir.write("sagmax.dat", c.old);
    FileReplacement replacement(name);
    writeMaximFile(name, kAdded, replacement);
    EXPECT_EQ(readWholeFile(name), c.old) << c.name << ": written before the commit";
    replacement.commit();
    EXPECT_EQ(readWholeFile(name), c.want) << c.name;
  }
}

TEST(MaximFile, AMissingFileIsMadeWithTheEntriesAlone) {
  ScratchDir dir;
  const std::string name = dir.file("sagmax.dat");
  FileReplacement replacement(name);
  writeMaximFile(name, kAdded, replacement);
  replacement.commit();
  EXPECT_EQ(readWholeFile(name), kAddedBytes.substr(2));
}

}  // namespace
}  // namespace sagmax
