/*
 * Checks how quotes from several sources become numbered entries, and how the report accounts for
 * those left out. Each test builds a MaximFile in memory, passes it with the sources to
 * planImport, and compares both the plan's counts and the text importReport makes of it. New
 * numbers follow the highest key of the existing file, and a quote counts as read even when it is
 * then skipped or found to be present.
 */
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
  // The map runs from an entry's joined text to its number, which is how a duplicate can be
  // reported with the entry it repeats.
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
  EXPECT_EQ(plan.added[0].entry.lines[0], "Fresh.");
  EXPECT_EQ(plan.added[1].number, 83);
  // Byte E9 is not valid UTF-8 here, so the source is read as Windows-1252, and the accented
  // letter is then stored as its code page 437 byte, 82.
  EXPECT_EQ(plan.added[1].entry.lines[0], "Caf\x82.");
  EXPECT_EQ(plan.added[2].number, 84);
  EXPECT_EQ(plan.highestKey, 84);
  // One repeats entry 5 of the file, the other repeats entry 82, which this same import added.
  EXPECT_EQ(plan.alreadyPresent, 2u);
  // With true, each quote left out gets a line with its source and first line number. The outcome
  // text goes between those lines and the totals.
  EXPECT_EQ(importReport(plan, true, "outcome\n"),
            "two: read as WINDOWS-1252\n"
            "one:1: already present as entry 5: \"Old news. -- Scribe\"\n"
            "one:6: skipped: empty\n"
            "one:7: already present as entry 82: \"Fresh.\"\n"
            "one:9: skipped: too long for three lines: \"" +
                std::string(40, 'x') +
                "...\"\n"
                "outcome\n"
                "sagmax --import: 7 read, 3 added (82 to 84), 2 skipped (1 empty, 1 too long for "
                "three lines), 2 already present\n");
  // Without the detail the note on the encoding stays, since it concerns a whole source.
  EXPECT_EQ(importReport(plan, false, ""),
            "two: read as WINDOWS-1252\n"
            "sagmax --import: 7 read, 3 added (82 to 84), 2 skipped (1 empty, 1 too long for "
            "three lines), 2 already present\n");
}

TEST(ImportPlan, StopsNumberingAtTheHighestKeyARunCanPick) {
  MaximFile existing;
  // This leaves one number free: "a" takes it, while "b" and "c" are still read and counted as
  // skipped.
  existing.highestKey = kHighestKey - 1;
  const ImportPlan plan = planImport(existing, {{"-", "a\n%\nb\n%\nc\n%\n"}});
  ASSERT_EQ(plan.added.size(), 1u);
  EXPECT_EQ(plan.added[0].number, kHighestKey);
  EXPECT_EQ(plan.skipped[static_cast<std::size_t>(SkipReason::kNoNumberLeft)], 2u);
  EXPECT_EQ(importReport(plan, false, ""),
            "sagmax --import: 3 read, 1 added (32767), 2 skipped (2 no number left), 0 already "
            "present\n");
}

TEST(ImportPlan, AQuoteAlreadyPresentIsThatAtTheLimitToo) {
  MaximFile existing;
  existing.highestKey = kHighestKey;
  existing.entries.emplace(entryText({"a", "", "", ""}), 7);
  // The duplicate check has to come before the check for a free number, or "a" would be reported
  // as having no number left.
  const ImportPlan plan = planImport(existing, {{"-", "a\n%\nb\n%\n"}});
  EXPECT_TRUE(plan.added.empty());
  EXPECT_EQ(importReport(plan, true, ""),
            "-:1: already present as entry 7: \"a\"\n"
            "-:3: skipped: no number left: \"b\"\n"
            "sagmax --import: 2 read, 0 added, 1 skipped (1 no number left), 1 already present\n");
}

TEST(ImportPlan, CountsQuotesTheCodePageLacksByScript) {
  const std::vector<ImportSource> sources{
      {"ru", "\u041C\u0438\u0440\n%\n\u0422\u0440\u0443\u0434 \u043C\u0430\u0439\n%\nPeace\n%\n"},
      {"zh", "\u4E2D\u6587 text here and more words to cut\n"},
  };
  // An empty MaximFile has highest key 0, so the one quote that fits gets number 1. The totals
  // group the others by script, with the code page that would hold them if there is one.
  const ImportPlan plan = planImport(MaximFile{}, sources);
  ASSERT_EQ(plan.added.size(), 1u);
  EXPECT_EQ(
      importReport(plan, true, ""),
      "ru:1: skipped: Cyrillic: needs --code-page 866 (\u041C): \"\u041C\u0438\u0440\"\n"
      "ru:3: skipped: Cyrillic: needs --code-page 866 (\u0422): \"\u0422\u0440\u0443\u0434 "
      "\u043C\u0430\u0439\"\n"
      "zh:1: skipped: Chinese: in none of the code pages (\u4E2D): \"\u4E2D\u6587 text here and "
      "more "
      "words...\"\n"
      "sagmax --import: 4 read, 1 added (1), 3 skipped (1 Chinese: in none of the code pages, "
      "2 Cyrillic: needs --code-page 866), 0 already present\n");
  // On a Cyrillic board the Russian quotes are stored and the Chinese one still is not.
  EXPECT_EQ(planImport(MaximFile{}, sources, CodePage::k866).added.size(), 3u);
}

TEST(ImportPlan, TakesNothingFromASourceThatIsNotText) {
  // The explicit lengths here and below keep the NUL bytes: a string built from the literal alone
  // would end at the first one.
  std::string index("\0\0\0\x02\0\0\0\x01\0\0\0\x05\0\0\0\x05\0\0\0\0%\0\0\0", 24);
  index += std::string("\0\0\0\0\0\0\0\x08", 8);
  const std::vector<ImportSource> sources{
      {"quotes.dat", index},
      {"ls", std::string("\x7F"
                         "ELF\x02\x01\x01\0",
                         8) +
                 "text\n"},
      {"nul", std::string("two\0words\n", 10)},
      {"good", "Fine.\n"},
  };
  const ImportPlan plan = planImport(MaximFile{}, sources);
  // Sources refused as not text add nothing to the count of quotes read.
  EXPECT_EQ(plan.read, 1u);
  ASSERT_EQ(plan.added.size(), 1u);
  EXPECT_EQ(importReport(plan, false, ""),
            "quotes.dat: not text (a strfile index); nothing taken from it\n"
            "ls: not text (an executable); nothing taken from it\n"
            "nul: not text (holds NUL bytes (the first at byte 4)); nothing taken from it\n"
            "sagmax --import: 1 read, 1 added (1), 0 skipped, 0 already present\n");
}

TEST(ImportPlan, DecodesARotatedSource) {
  // The true marks the source as rotated by 13 letters. The attribution is rotated too, "Nabal"
  // giving "Anony", while the dashes and the % line read the same either way.
  const ImportPlan plan = planImport(MaximFile{}, {{"off", "Uryyb, jbeyq!\n-- Nabal\n%\n", true}});
  ASSERT_EQ(plan.added.size(), 1u);
  EXPECT_EQ(plan.added[0].entry.lines[0], "Hello, world!");
  EXPECT_EQ(plan.added[0].entry.lines[3], "Anony");
}

}  // namespace
}  // namespace sagmax
