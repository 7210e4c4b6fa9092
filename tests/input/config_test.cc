/*
 * Tests readConfig, which takes its six values from a file by line position, not by any key. Each
 * case writes its bytes to a file in a new scratch directory and reads that file: good cases
 * compare all six fields, bad ones the reason carried by the thrown Failure.
 */
#include "input/config.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"
#include "support/scratch_dir.h"

namespace sagmax {
namespace {

struct ConfigCase {
  const char* name;
  std::string bytes;
  Config want;
};

// Six lines in the usual layout, with the given line end after each one.
std::string sixLines(const std::string& end) {
  // The end follows the sixth line too, so cutting the last two characters off the CR LF form
  // leaves a last line without its end. The space before the RIP path must come back in
  // ripCopyTail.
  return "Night Owl BBS" + end + "reserved" + end + "C:\\BBS\\SAGE.ASC" + end +
         "C:\\BBS\\SAGE.ANS" + end + " C:\\BBS\\SAGE.RIP" + end + "81" + end;
}

const Config kUsual{"Night Owl BBS",     "reserved",           "C:\\BBS\\SAGE.ASC",
                    "C:\\BBS\\SAGE.ANS", " C:\\BBS\\SAGE.RIP", 81};

TEST(ReadConfigTest, ReadsTheSixLinesByPosition) {
  // The sixth line gives the number it starts with: blanks before it are passed over and the words
  // after it ignored, so "  42 entries, roughly" is 42, while a line with no number at its start
  // is 0.
  const ConfigCase cases[] = {
      {"CR LF", sixLines("\r\n"), kUsual},
      {"LF only", sixLines("\n"), kUsual},
      {"CR only", sixLines("\r"), kUsual},
      {"last line without end", sixLines("\r\n").substr(0, sixLines("\r\n").size() - 2), kUsual},
      {"spaces around the name kept",
       "   Night Owl BBS  \r\n\r\nmono.txt\r\nansi.txt\r\n rip.txt\r\n5\r\n",
       {"   Night Owl BBS  ", "", "mono.txt", "ansi.txt", " rip.txt", 5}},
      {"quotes and commas kept",
       "\"Owl\", the BBS\r\na,b\r\n\"mono path\"\r\nansi, path\r\n, x\r\n7\r\n",
       {"\"Owl\", the BBS", "a,b", "\"mono path\"", "ansi, path", ", x", 7}},
      {"paths with spaces kept",
       "N\r\nR\r\n mono file.txt \r\nansi file.txt  \r\nrip\r\n3\r\n",
       {"N", "R", " mono file.txt ", "ansi file.txt  ", "rip", 3}},
      {"empty sixth line reads 0", "N\r\nR\r\nM\r\nA\r\nT\r\n\r\n", {"N", "R", "M", "A", "T", 0}},
      {"wordy sixth line reads 0",
       "N\r\nR\r\nM\r\nA\r\nT\r\nmany\r\n",
       {"N", "R", "M", "A", "T", 0}},
      {"words after the number ignored",
       "N\r\nR\r\nM\r\nA\r\nT\r\n  42 entries, roughly\r\n",
       {"N", "R", "M", "A", "T", 42}},
      {"negative count", "N\r\nR\r\nM\r\nA\r\nT\r\n-5\r\n", {"N", "R", "M", "A", "T", -5}},
      {"largest count", "N\r\nR\r\nM\r\nA\r\nT\r\n32767\r\n", {"N", "R", "M", "A", "T", 32767}},
      {"lines after the sixth never read",
       "N\r\nR\r\nM\r\nA\r\nT\r\n9\r\n99999\r\nmore\r\n\x1a junk",
       {"N", "R", "M", "A", "T", 9}},
  };
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const Config got = readConfig(dir.write("sagmax.cfg", c.bytes));
    EXPECT_EQ(got.systemName, c.want.systemName);
    EXPECT_EQ(got.reservedLine, c.want.reservedLine);
    EXPECT_EQ(got.monoPath, c.want.monoPath);
    EXPECT_EQ(got.ansiPath, c.want.ansiPath);
    EXPECT_EQ(got.ripCopyTail, c.want.ripCopyTail);
    EXPECT_EQ(got.entryCount, c.want.entryCount);
  }
}

struct BadConfigCase {
  const char* name;
  std::string bytes;
  const char* reason;
};

TEST(ReadConfigTest, FailsOnMissingLinesAndCountsOutOfRange) {
  // Five lines leave nothing to read for the sixth, unlike an empty sixth line, which counts as 0.
  // Ctrl-Z ends the input, here after four lines. 40000 is above 32767 and -32769 is one below
  // -32768, the limits of a signed 16-bit count.
  const BadConfigCase cases[] = {
      {"empty file", "", "input past end"},
      {"five lines", "N\r\nR\r\nM\r\nA\r\nT\r\n", "input past end"},
      {"Ctrl-Z before the sixth line", "N\r\nR\r\nM\r\nA\r\n\x1aT\r\n5\r\n", "input past end"},
      {"40000", "N\r\nR\r\nM\r\nA\r\nT\r\n40000\r\n", "overflow"},
      {"-32769", "N\r\nR\r\nM\r\nA\r\nT\r\n-32769\r\n", "overflow"},
  };
  for (const BadConfigCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const std::string fileName = dir.write("sagmax.cfg", c.bytes);
    try {
      readConfig(fileName);
      // Reached only if nothing was thrown; without it, a wrongly accepted file would pass the
      // test unnoticed.
      ADD_FAILURE() << "readConfig did not fail";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.reason(), c.reason);
    }
  }
}

TEST(ReadConfigTest, MissingFileFailsNamingIt) {
  ScratchDir dir;
  // Only the path is made here; with nothing written to it, opening it must fail.
  const std::string fileName = dir.file("sagmax.cfg");
  try {
    readConfig(fileName);
    ADD_FAILURE() << "readConfig did not fail";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.whatFailed(), "cannot open " + sagmax::quoted(fileName));
  }
}

}  // namespace
}  // namespace sagmax
