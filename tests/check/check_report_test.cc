/*
 * Pins the lines a CheckReport hands its callback, the counts it keeps, and how quotedText shows
 * bytes a terminal would act on.
 */
#include "check/check_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sagmax {
namespace {

TEST(CheckReportTest, WritesLinesInCompilerFormAndCountsFindings) {
  std::vector<std::string> lines;
  CheckReport report([&](std::string_view line) { lines.emplace_back(line); });
  // A plain line carries no kind word and, like a note, is left out of both counts.
  report.say({"sagmax.cfg", 1}, "system name \"x\"");
  report.error({"sagmax.dat", 12}, "entry 3: broken");
  // A place without a line number is written as the name alone.
  report.warning({"sagmax.dat"}, "odd");
  report.note({"sagmax.cfg", 6}, "advice");
  report.warning({"sagmax.dat", 2}, "odd again");
  report.finish();
  const std::vector<std::string> want = {
      "sagmax.cfg:1: system name \"x\"",  "sagmax.dat:12: error: entry 3: broken",
      "sagmax.dat: warning: odd",         "sagmax.cfg:6: note: advice",
      "sagmax.dat:2: warning: odd again", "sagmax --check: 1 error, 2 warnings",
  };
  EXPECT_EQ(lines, want);
  EXPECT_EQ(report.errors(), 1);
  EXPECT_EQ(report.warnings(), 2);
}

TEST(CheckReportTest, QuotedTextShowsSpacesAndEscapesControlBytes) {
  EXPECT_EQ(quotedText(" sagrip.rip "), "\" sagrip.rip \"");
  EXPECT_EQ(quotedText(""), "\"\"");
  // Once the byte 1B is escaped, the [0m behind it is ordinary text and stays readable.
  EXPECT_EQ(quotedText("a\tb\x1b[0m\x7f"), "\"a\\x09b\\x1B[0m\\x7F\"");
  // The last control byte is escaped and the space after it is not.
  EXPECT_EQ(quotedText("\x1f\x20"), "\"\\x1F \"");
  // Code-page-437 bytes above 7F stay as they are.
  EXPECT_EQ(quotedText("\xB3\xC4"), "\"\xB3\xC4\"");
}

}  // namespace
}  // namespace sagmax
