#include "import/import_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/import_report.h"

namespace sagmax {
namespace {

TEST(ImportPlan, NumbersNewQuotesAndCountsTheRest) {
  MaximFile existing;
  existing.highestKey = 81;
  existing.entries.emplace(entryText({"Old news.", "", "", "Scribe"}), 5);
  const std::vector<ImportSource> sources{
      {"one",
       "Old news.\n-- Scribe\n%\nFresh.\n%\n%\nFresh.\n%\n" + std::string(200, 'x') + "\n%\n"},
      {"two", "Caf\xE9.\n\nAnother paragraph.\n"},
  };
  const ImportPlan plan = planImport(existing, sources);
  EXPECT_EQ(plan.read, 7u);
  ASSERT_EQ(plan.added.size(), 3u);
  EXPECT_EQ(plan.added[0].number, 82);
  EXPECT_EQ(plan.added[0].entry.text1, "Fresh.");
  EXPECT_EQ(plan.added[1].number, 83);
  EXPECT_EQ(plan.added[1].entry.text1, "Caf\x82.");
  EXPECT_EQ(plan.added[2].number, 84);
  EXPECT_EQ(plan.highestKey, 84);
  EXPECT_EQ(plan.alreadyPresent, 2u);
  EXPECT_EQ(importReport(plan, true, "outcome\n"),
            "two: 1 byte is not UTF-8 and read as Latin-1\n"
            "one:1: already present as entry 5\n"
            "one:6: skipped: empty\n"
            "one:7: already present as entry 82\n"
            "one:9: skipped: too long for three lines\n"
            "outcome\n"
            "sagmax --import: 7 read, 3 added (82 to 84), 2 skipped (1 empty, 1 too long for "
            "three lines), 2 already present\n");
  EXPECT_EQ(importReport(plan, false, ""),
            "two: 1 byte is not UTF-8 and read as Latin-1\n"
            "sagmax --import: 7 read, 3 added (82 to 84), 2 skipped (1 empty, 1 too long for "
            "three lines), 2 already present\n");
}

TEST(ImportPlan, StopsNumberingAtTheHighestKeyARunCanPick) {
  MaximFile existing;
  existing.highestKey = kHighestKey - 1;
  const ImportPlan plan = planImport(existing, {{"-", "a\n%\nb\n%\nc\n%\n"}});
  ASSERT_EQ(plan.added.size(), 1u);
  EXPECT_EQ(plan.added[0].number, kHighestKey);
  EXPECT_EQ(plan.skipped[static_cast<std::size_t>(SkipReason::kNoNumberLeft)], 2u);
  EXPECT_EQ(importReport(plan, false, ""),
            "sagmax --import: 3 read, 1 added (32767), 2 skipped (2 no number left), 0 already "
            "present\n");
}

}  // namespace
}  // namespace sagmax
