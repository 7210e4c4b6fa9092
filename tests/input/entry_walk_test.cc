#include "input/entry_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace sagmax {
namespace {

// Every line as the walk hands it on, written out: "2 [1:] taken in 1@1.0" is line 2, which
// reads as the key 1:, is taken, and is text line 1 of the entry that line 1 starts for 1.
class WrittenWalk final : public EntryVisitor {
 public:
  void visitLine(const WalkedLine& line) override {
    std::string text = std::to_string(line.number);
    if (line.key) text += " [" + std::to_string(*line.key) + ":]";
    if (line.taken) text += " taken";
    for (const EntryPlace& place : line.inEntries) {
      text += " in " + std::to_string(place.number) + "@" + std::to_string(place.keyLine) + "." +
              std::to_string(place.field);
    }
    lines.push_back(text);
  }
  void visitHiddenLine(const WalkedLine& line) override {
    lines.push_back("hidden " + std::to_string(line.number) +
                    (line.key ? " [" + std::to_string(*line.key) + ":]" : std::string()));
  }

  std::vector<std::string> lines;
};

TEST(EntryWalkTest, DecidesEveryLineByTheEntryRule) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> want;
  } cases[] = {
      {"one entry",
       "1:\r\na\r\nb\r\nc\r\nd\r\ne\r\n",
       {"1 [1:] taken", "2 in 1@1.0", "3 in 1@1.1", "4 in 1@1.2", "5 in 1@1.3", "6"}},
      // A key among the lines of another entry starts its own, so the two overlap; its own key
      // four lines later is one of its lines, and never taken.
      {"overlapping entries",
       "9:\r\n 10: \r\nb\r\nc\r\nd\r\n10:\r\n",
       {"1 [9:] taken", "2 [10:] taken in 9@1.0", "3 in 9@1.1 in 10@2.0", "4 in 9@1.2 in 10@2.1",
        "5 in 9@1.3 in 10@2.2", "6 [10:] in 10@2.3"}},
      {"a Ctrl-Z ends what a run reads",
       "1:\r\na\x1a"
       "b\r\n2:\r\n",
       {"1 [1:] taken", "2 in 1@1.0", "hidden 3", "hidden 4 [2:]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    EntryWalk walk;
    WrittenWalk written;
    walk.walk(dir.write("sagmax.dat", c.bytes), written, true);
    EXPECT_EQ(written.lines, c.want);
  }
}

// The quick scan's reading leaves lines out; the walk numbers what it is handed, and the key
// line it takes exempts exactly the four lines handed on after it.
TEST(EntryWalkTest, AReadingOfItsOwnIsDecidedAlike) {
  EntryWalk walk(5);
  WrittenWalk written;
  EXPECT_TRUE(walk.wouldTake(" 5: "));
  EXPECT_FALSE(walk.wouldTake("6:"));
  EXPECT_FALSE(walk.wouldTake("05:"));
  walk.step("5:", LineEnd::kCrLf, written);
  for (const char* line : {"5:", "b", "c", "d"}) {
    EXPECT_FALSE(walk.wouldTake("5:"));
    walk.step(line, LineEnd::kCrLf, written);
  }
  EXPECT_TRUE(walk.wouldTake("5:"));
  EXPECT_EQ(written.lines, (std::vector<std::string>{"1 [5:] taken", "2 [5:] in 5@1.0",
                                                     "3 in 5@1.1", "4 in 5@1.2", "5 in 5@1.3"}));
  EXPECT_EQ(walk.match(5).last(), 1u);
}

}  // namespace
}  // namespace sagmax
