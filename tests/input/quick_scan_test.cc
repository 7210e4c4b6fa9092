#include "input/quick_scan.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "input/entry_file.h"
#include "input/mark_path_name.h"
#include "platform/break_signal.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "support/scratch_dir.h"
#include "text/line_reader.h"

namespace sagmax {
namespace {

using namespace std::string_literals;

std::vector<std::string> fieldsOf(const Entry& entry) {
  return {entry.lines.begin(), entry.lines.end()};
}

TEST(QuickScanTest, FitsOnlyKeysItCanCompareByteForByte) {
  const struct {
    std::string key;
    bool fits;
  } cases[] = {
      {"17:", true},   {"1:", true},      {"a b", false},   {"", false},
      {":", false},    {" 17:", false},   {"17: ", false},  {"1\r:", false},
      {"1\n:", false}, {"1\x1A:", false}, {"1\0:"s, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuickScan::fits(c.key), c.fits) << '"' << c.key << '"';
  }
}

// Lines around the key "1:": key lines with padding, other keys that end like it, and near
// misses that only a byte-for-byte test of the whole line tells apart.
const std::string_view kKeyLines[] = {
    "1:", " 1:", "1:  ", "   1:   ", "2:", "11:", " 11: ", "21:", "111:", "-1:"};
const std::string_view kDecoys[] = {"1 :",  "01:", "1::", "1:x", "1:\t", "\t1:", "x1:",
                                    "1:1:", ":1:", "1",   ":",   "1: :", "1:\v", "1:\x7F"};
const std::string_view kTexts[] = {"Early to bed and early to rise",      "",       "  ", "a: b",
                                   "Well done is better than well said.", " two  ", "1:"};
const std::string_view kLineEnds[] = {"\r\n", "\n", "\r"};

// An entry file of about size bytes in which the key "1:" comes every few hundred bytes, so its
// entries stand across the scan's window edges in many ways. Lines end with CR LF, LF or a lone
// CR, mostly the file's own choice and now and then another. Text lines may read as keys. Four
// plain lines end the file, so that no key line is short of its four.
std::string randomEntryFile(std::mt19937& random, std::size_t size) {
  const std::size_t lineEnd = random() % 3;
  std::string bytes;
  const auto line = [&](std::string_view text) {
    bytes += text;
    bytes += kLineEnds[random() % 8 == 0 ? random() % 3 : lineEnd];
  };
  const auto pick = [&](const auto& lines) { return lines[random() % std::size(lines)]; };
  while (bytes.size() < size) {
    switch (random() % 6) {
      case 0:
      case 1:
        line(pick(kKeyLines));
        for (int i = 0; i != 4; ++i) line(random() % 4 == 0 ? pick(kKeyLines) : pick(kTexts));
        break;
      case 2:
        line(pick(kDecoys));
        break;
      default:
        line(random() % 3 == 0 ? pick(kDecoys) : pick(kTexts));
        break;
    }
  }
  for (int i = 0; i != 4; ++i) line("the end");
  return bytes;
}

// One thing outside the ordinary case, put somewhere in bytes: a NUL, a Ctrl-Z, one close after
// a key, a line near or past the reader's limit, or the end of the file in the middle of an
// entry.
std::string withOneRareThing(std::mt19937& random, std::string bytes) {
  const std::size_t at = bytes.empty() ? 0 : random() % bytes.size();
  switch (random() % 6) {
    case 5: {
      // Within a mark block or two of a key's colon, where the key's line and its entry's
      // lines are tested byte by byte: often as the end of the key's line, after spaces that
      // may carry it into the next block.
      const std::size_t key = bytes.find("1:", at);
      if (key == std::string::npos) return bytes.insert(at, 1, '\x1A');
      const std::size_t lineEnd = bytes.find_first_of("\r\n", key);
      if (random() % 2 == 0 && lineEnd != std::string::npos) {
        return bytes.insert(lineEnd, std::string(random() % 70, ' ') + '\x1A');
      }
      return bytes.insert(std::min(bytes.size(), key + 2 + random() % 100), 1, '\x1A');
    }
    case 0:
      return bytes.insert(at, 1, '\0');
    case 1: {
      // Often where a line starts, which may be where a matched entry's line would.
      const std::size_t lineStart = bytes.find_first_of("\r\n", at);
      return bytes.insert(random() % 2 == 0 || lineStart == std::string::npos ? at : lineStart + 1,
                          1, '\x1A');
    }
    case 2:
      return bytes.insert(at, std::string(kMaxLineLength + 1, 'x'));
    case 3:
      return bytes.insert(at, std::string(kMaxLineLength / 2 + random() % 100, ' '));
    default:
      return bytes.substr(0, at);
  }
}

// The quick scan answers only where it is sure: on every file, on every path, its Entry is the
// line-by-line scan's; where that scan fails, the quick scan leaves the file to it. On an
// ordinary file it must answer, or the lookup would lose its speed unseen.
TEST(QuickScanTest, FindsWhatTheLineByLineScanFinds) {
  std::mt19937 random(1515);
  ScratchDir dir;
  for (int round = 0; round != 60; ++round) {
    const bool ordinary = round % 2 == 0;
    const std::size_t size = round % 10 < 3 ? random() % 2000 : random() % (3 * kQuickScanWindow);
    std::string bytes = randomEntryFile(random, size);
    if (!ordinary) bytes = withOneRareThing(random, bytes);
    const std::string fileName = dir.write("sagmax.dat", bytes);
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(bytes.size()) + " bytes" +
                 (ordinary ? "" : ", one rare thing"));

    // A key of two bytes, where the marks look for a space or line end before it, and one of
    // three, where they look for its first byte.
    for (const std::string_view key : {"1:", "11:"}) {
      SCOPED_TRACE("key " + std::string(key));
      std::optional<Entry> want;
      std::string failure;
      try {
        want = lookUpLineByLine(fileName, key);
      } catch (const Failure& f) {
        failure = f.reason();
      }
      if (ordinary) {
        ASSERT_EQ(failure, "");
      }

      for (const MarkPath path : BlockMarker::markPaths()) {
        SCOPED_TRACE(markPathName(path));
        const std::optional<Entry> got = quickLookUp(fileName, key, path);
        if (ordinary) {
          ASSERT_TRUE(got.has_value()) << "the quick scan left an ordinary file";
        }
        if (!want) {
          EXPECT_FALSE(got.has_value())
              << "the quick scan answered where the reader fails with \"" << failure << "\"";
        } else if (got) {
          EXPECT_EQ(fieldsOf(*got), fieldsOf(*want));
        }
      }
    }
  }
}

// A Ctrl-Z ends the file wherever it stands, so a Ctrl-Z on the key's line or in one of the four
// lines after it leaves the entry short, which the reader reports; the quick scan must never
// show an entry there. Lines of other lengths before the key move it across the mark blocks.
TEST(QuickScanTest, ACtrlZAtAnyOffsetNearTheKeyEndsTheFileThere) {
  const std::string entry = "17:" + std::string(70, ' ') + "\r\nfirst\r\nsecond\r\nthird\r\nby\r\n";
  const std::size_t entryEnd = entry.size();
  // A Ctrl-Z past this ends the attribution's line early, but the entry has its four lines.
  const std::size_t attributionStart = entryEnd - 4;
  ScratchDir dir;
  int files = 0;
  for (std::size_t lead = 0; lead < 64; lead += 9) {
    const std::string before = "16:\r\na\r\nb\r\nc\r\n" + std::string(lead, 'd') + "\r\n";
    for (std::size_t at = 3; at <= entryEnd; ++at) {
      std::string bytes = before + entry;
      bytes.insert(before.size() + at, 1, '\x1A');
      // A new file each time: emptying the last one again costs the filesystem far more.
      const std::string fileName = dir.write(std::to_string(++files) + ".dat", bytes);
      SCOPED_TRACE("lead " + std::to_string(lead) + ", Ctrl-Z " + std::to_string(at) +
                   " bytes into the key's line");
      std::optional<Entry> want;
      std::string failure;
      try {
        want = lookUpLineByLine(fileName, "17:");
      } catch (const Failure& f) {
        failure = f.reason();
      }
      if (at <= attributionStart) {
        ASSERT_EQ(failure, "input past end");
      } else {
        ASSERT_TRUE(want.has_value());
      }
      for (const MarkPath path : BlockMarker::markPaths()) {
        SCOPED_TRACE(markPathName(path));
        const std::optional<Entry> got = quickLookUp(fileName, "17:", path);
        if (want) {
          ASSERT_TRUE(got.has_value());
          EXPECT_EQ(fieldsOf(*got), fieldsOf(*want));
        } else {
          ASSERT_FALSE(got.has_value()) << "the quick scan showed an entry the file cut short";
        }
      }
    }
  }
}

TEST(QuickScanTest, BreakKeyEndsTheScanAtTheNextWindow) {
  std::string bytes;
  while (bytes.size() < 4 * kQuickScanWindow)
    bytes += "5:\r\na line\r\nof the\r\nentry\r\nfile\r\n";
  ScratchDir dir;
  resetBreak();
  QuickScan scan(openReadShared(dir.write("sagmax.dat", bytes)), "5:");
  ASSERT_TRUE(scan.scanNextWindow());
  installBreakHandler();
  pressBreakKey();
  EXPECT_THROW(scan.scanNextWindow(), BreakRequested);
  resetBreak();
}

}  // namespace
}  // namespace sagmax
