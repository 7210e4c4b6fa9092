/*
 * Holds TextLineReader to its rules for line ends, dropped NULs, the Ctrl-Z end mark, the line
 * length limit and numbers. Bytes reach the reader from a scratch file or straight from memory,
 * and the results are compared with tables or with two small models that apply the same rules a
 * byte at a time. Several fixtures are built around the buffer's edge, because a CR has to look
 * one byte ahead for its LF. Reading past the end throws a Failure, so the loops ask atEnd()
 * first.
 */
#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/break_signal.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "text/text_test_support.h"

namespace sagmax {
namespace {

using namespace std::string_literals;
using text_test::ScratchDir;

// The reader's buffer; fixtures place bytes around its edge to catch look-ahead faults.
constexpr std::size_t kRefill = 64 * 1024;

// Passes only if the action throws a Failure with exactly these texts. ADD_FAILURE records a test
// failure without throwing, so the catch below never sees it; an exception of another type goes on
// to the test framework.
void expectFailure(const std::function<void()>& action, const std::string& what,
                   const std::string& reason) {
  try {
    action();
    ADD_FAILURE() << "no failure; expected " << what << ": " << reason;
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.whatFailed(), what);
    EXPECT_EQ(failure.reason(), reason);
  }
}

// Reads every line, checking atEnd() before each, then checks that the reader is at its end
// and that one more read fails.
std::vector<std::string> readAll(const std::string& path) {
  TextLineReader reader(openRead(path));
  std::vector<std::string> lines;
  // readLine must replace what the string holds; if it appended, this text would stand at the
  // front of the first line.
  std::string line = "left over from before";
  while (!reader.atEnd()) {
    reader.readLine(line);
    lines.push_back(line);
  }
  EXPECT_TRUE(reader.atEnd());
  expectFailure([&] { reader.readLine(); }, "cannot read '" + path + "'", "input past end");
  reader.close();
  return lines;
}

// The reading rules in their plainest form, to check the buffered reader against.
std::vector<std::string> linesByTheRules(const std::string& bytes) {
  // Without a Ctrl-Z, find gives npos and substr takes everything; with one, it and all that
  // follows are cut off.
  const std::string data = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  std::size_t i = 0;
  // Text that stops right after a line end adds no empty line, but leftover NULs do: "a\r\n\0\0"
  // gives "a" and then "", because there are still bytes to consume.
  while (i < data.size()) {
    std::string line;
    for (; i < data.size() && data[i] != '\r' && data[i] != '\n'; ++i) {
      if (data[i] != '\0') line += data[i];
    }
    // A CR takes the LF right after it along. In "a\r\r\n" the first CR is a step of 1 and the
    // second, with its LF, a step of 2, which gives "a" and "".
    if (i < data.size())
      i += (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ? 2 : 1;
    lines.push_back(line);
  }
  return lines;
}

// Where each line's successor starts, as the rules place it: a byte offset after each line,
// and last where the text a run reads ends (at a Ctrl-Z, or at the end of the bytes).
std::vector<std::uint64_t> offsetsByTheRules(const std::string& bytes) {
  const std::size_t end = std::min(bytes.find('\x1A'), bytes.size());
  std::vector<std::uint64_t> offsets;
  std::size_t i = 0;
  while (i < end) {
    while (i < end && bytes[i] != '\r' && bytes[i] != '\n') ++i;
    if (i < end) i += (bytes[i] == '\r' && i + 1 < end && bytes[i + 1] == '\n') ? 2 : 1;
    offsets.push_back(i);
  }
  // The end is listed once more after the last line, to match the extra offset() that offsetsRead
  // takes at the end: "a\r\nb" gives 3, 4, 4.
  offsets.push_back(end);
  return offsets;
}

// The lines of bytes held in memory, and the reader's offset after each and at the end.
std::vector<std::uint64_t> offsetsRead(const std::string& bytes, std::vector<std::string>& lines) {
  // The second argument takes the place of a path in failure messages. Lines are appended to the
  // caller's vector, which must come in empty to compare equal with linesByTheRules.
  TextLineReader reader(bytes, "in memory");
  std::vector<std::uint64_t> offsets;
  while (!reader.atEnd()) {
    lines.push_back(reader.readLine());
    offsets.push_back(reader.offset());
  }
  offsets.push_back(reader.offset());
  expectFailure([&] { reader.readLine(); }, "cannot read 'in memory'", "input past end");
  return offsets;
}

TEST(TextLineReader, LineEnds) {
  struct Case {
    std::string name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // The s suffix keeps the NULs inside a literal, which would otherwise end the string. Some
  // literals are split after \x1A because a hex escape swallows all hex digits that follow it,
  // such as the c and d of "cd".
  const std::vector<Case> cases{
      {"letter CR letter", "a\rb", {"a", "b"}},
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"CR CR LF", "a\r\r\n", {"a", ""}},
      {"LF only", "a\nb\n", {"a", "b"}},
      {"LF then CR", "a\n\r", {"a", ""}},
      {"LF CR LF", "a\n\r\nb", {"a", "", "b"}},
      {"mixed ends", "a\r\nb\nc\rd\r\n", {"a", "b", "c", "d"}},
      {"empty lines", "\r\n\r\n\n\r", {"", "", "", ""}},
      {"NULs dropped", "\0a\0\0b\0\r\n"s, {"ab"}},
      {"NUL between CR and LF", "a\r\0\nb"s, {"a", "", "b"}},
      {"NULs after the last line make one more line", "a\r\n\0\0"s, {"a", ""}},
      {"Ctrl-Z mid-line",
       "ab\x1A"
       "cd\r\nef\r\n",
       {"ab"}},
      {"Ctrl-Z at a line start",
       "a\r\n\x1A"
       "b\r\n",
       {"a"}},
      {"Ctrl-Z after a lone CR", "a\r\x1A\n", {"a"}},
      {"Ctrl-Z after NULs",
       "a\r\n\0\x1A"
       "b"s,
       {"a", ""}},
      {"Ctrl-Z first",
       "\x1A"
       "a\r\n",
       {}},
      {"stray LF after the last line", "a\r\n\n", {"a", ""}},
      {"last line without an end", "a\r\nlast", {"a", "last"}},
      {"lone CR at the end", "a\r", {"a"}},
      {"empty file", "", {}},
      {"spaces and tabs kept", "  a b \t \r\n", {"  a b \t "}},
      {"high bytes unchanged", "\x82\xB3\xFF\x7F\r\n", {"\x82\xB3\xFF\x7F"}},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readAll(dir.write("lines.txt", c.bytes)), c.lines);
  }
}

TEST(TextLineReader, BothReadLineFormsGiveTheSameLines) {
  ScratchDir dir;
  TextLineReader reader(openRead(dir.write("f", "first\r\nsecond\r\n")));
  EXPECT_EQ(reader.readLine(), "first");
  std::string line = "a longer text that must not survive";
  reader.readLine(line);
  EXPECT_EQ(line, "second");
  EXPECT_TRUE(reader.atEnd());
}

TEST(TextLineReader, LineEndsAtTheBufferEdge) {
  // The byte at the buffer's last place and the one after it come from two reads.
  struct Case {
    std::string name;
    std::string atEdge;
    // What the line that fills the buffer gains from the bytes at the edge.
    std::string joined;
    std::vector<std::string> after;
  };
  const std::vector<Case> cases{
      {"CR LF split", "\r\nnext\r\n", "", {"next"}},
      {"lone CR at the edge", "\rnext\r\n", "", {"next"}},
      {"CR CR LF across", "\r\r\nnext", "", {"", "next"}},
      {"LF at the edge", "\nnext", "", {"next"}},
      {"NUL at the edge", "\0x\r\n"s, "x", {}},
      {"Ctrl-Z at the edge",
       "\x1A"
       "never\r\n",
       "",
       {}},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    std::vector<std::string> want;
    // Lines of 100 bytes with their CR LF are added up to 65400 bytes. The filler is then 65536 -
    // 1 - 65400 = 135 letters, and the first byte of atEdge lands at 65535. Stopping early keeps
    // the subtraction from going below zero.
    while (bytes.size() + 200 < kRefill) {
      want.push_back(std::string(98, static_cast<char>('a' + want.size() % 26)));
      bytes += want.back() + "\r\n";
    }
    // This line fills the buffer up to its last byte.
    const std::string filler(kRefill - 1 - bytes.size(), 'z');
    bytes += filler + c.atEdge;
    ASSERT_EQ(bytes[kRefill - 1], c.atEdge[0]);
    // A NUL at the edge is dropped without ending the line, so the filler goes on with the x
    // behind it.
    want.push_back(filler + c.joined);
    want.insert(want.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(readAll(dir.write("edge.txt", bytes)), want);
  }
}

TEST(TextLineReader, AgreesWithTheRulesOnRandomFiles) {
  // Mostly letters with every byte the line rules act on, at every offset and across
  // refills; a fault in the word-at-a-time scan or the look-ahead shows up as a difference.
  std::mt19937 random(20240531);
  const std::string ruleBytes = "\r\n\0 \t"s;
  ScratchDir dir;
  for (int round = 0; round < 400; ++round) {
    // The first 380 rounds have at most 63 bytes, which includes the empty file; the last 20 have
    // 100000 to 249999 bytes and so need more than one buffer.
    const std::size_t size = round < 380 ? random() % 64 : 100000 + random() % 150000;
    const bool withCtrlZ = round % 3 == 0;
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
      const unsigned roll = random() % 1000;
      // With a chance of 1 in twice the size for each byte, about two in five of these files get a
      // Ctrl-Z, at any depth. An empty file never enters the loop, so the divisor is not zero.
      if (withCtrlZ && random() % (size * 2) == 0) {
        bytes += '\x1A';
      } else if (roll < 150) {
        bytes += ruleBytes[roll % ruleBytes.size()];
      } else {
        bytes += static_cast<char>('A' + roll % 58);
      }
    }
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(size) + " bytes");
    ASSERT_EQ(readAll(dir.write("random.txt", bytes)), linesByTheRules(bytes));
    // The same bytes from memory, with where each line ends.
    std::vector<std::string> lines;
    // offsetsRead also fills lines, so this check has to come before the one that compares them.
    ASSERT_EQ(offsetsRead(bytes, lines), offsetsByTheRules(bytes));
    ASSERT_EQ(lines, linesByTheRules(bytes));
  }
}

TEST(TextLineReader, LineLengthLimit) {
  struct Case {
    std::string name;
    std::string before;
    std::string line;
    bool fits;
  };
  // Short lines that push the long one across the first refill.
  std::string manyLines;
  while (manyLines.size() < 50000) manyLines += "short line\r\n";
  std::string withNuls;
  // A NUL goes in before the first q and then before each hundredth one after it, so the line is
  // longer than kMaxLineLength in the file but holds exactly that many characters once the NULs
  // are dropped.
  for (std::size_t i = 0; i < kMaxLineLength; ++i) withNuls += i % 100 == 0 ? "\0q"s : "q";
  const std::vector<Case> cases{
      {"exactly the limit", "", std::string(kMaxLineLength, 'x'), true},
      {"one over", "", std::string(kMaxLineLength + 1, 'x'), false},
      {"NULs not counted", "", withNuls, true},
      {"across a refill, at the limit", manyLines, std::string(kMaxLineLength, 'y'), true},
      {"across a refill, one over", manyLines, std::string(kMaxLineLength + 1, 'y'), false},
      {"far over", "", std::string(200000, 'w'), false},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write("long.txt", c.before + c.line + "\r\nnext\r\n");
    TextLineReader reader(openRead(path));
    std::string line;
    // A short line is 12 bytes with its CR LF, so this reads exactly the lines in before: 50004
    // bytes make 4167 reads, and an empty before makes none.
    for (std::size_t skipped = 0; skipped < c.before.size(); skipped += 12) reader.readLine(line);
    if (c.fits) {
      reader.readLine(line);
      EXPECT_EQ(line.size(), kMaxLineLength);
      EXPECT_EQ(reader.readLine(), "next");
      EXPECT_TRUE(reader.atEnd());
    } else {
      expectFailure([&] { reader.readLine(line); }, "cannot read '" + path + "'", "line too long");
    }
  }
}

TEST(TextLineReader, ReadNumber) {
  struct Case {
    std::string name;
    std::string bytes;
    std::int16_t want;
    // The lines read after the number, until the end.
    std::vector<std::string> rest;
  };
  // What ends the number decides where the next read begins. Spaces after it are skipped, then one
  // comma, a CR LF or an LF is taken, so "42   ,x" leaves "x" and "5,,6" leaves ",6". A lone CR
  // stays, so "7\rnext" leaves an empty line before "next". A word without digits, such as
  // "apples", is used up and counts as 0.
  const std::vector<Case> cases{
      {"number, space and a word", "12 apples\r\nnext\r\n", 12, {"apples", "next"}},
      {"a word alone", "apples\r\nnext\r\n", 0, {"next"}},
      {"empty line", "\r\nnext\r\n", 0, {"next"}},
      {"spaces only", "   ", 0, {}},
      {"last line without an end", "81", 81, {}},
      {"2.5 to even", "2.5\r\n", 2, {}},
      {"3.5 to even", "3.5\r\n", 4, {}},
      {"-2.5 to even", "-2.5\r\n", -2, {}},
      {"hexadecimal", "&H1F\r\n", 31, {}},
      {"hexadecimal, lower case", "&h7fff\r\n", 32767, {}},
      {"octal with &O", "&O17\r\n", 15, {}},
      {"octal with & alone", "&17\r\n", 15, {}},
      {"plus sign", "+7\r\n", 7, {}},
      {"minus sign", "-9\r\n", -9, {}},
      {"exponent with E", "1.5E2\r\n", 150, {}},
      {"exponent with D and a sign", "125D-1\r\n", 12, {}},
      {"lowest", "-32768\r\n", -32768, {}},
      {"highest", "32767\r\n", 32767, {}},
      {"leading spaces skipped", "   42\r\n", 42, {}},
      {"ended by a comma", "12,34\r\n", 12, {"34"}},
      {"spaces, then a comma", "42   ,x\r\n", 42, {"x"}},
      {"only one comma taken", "5,,6\r\n", 5, {",6"}},
      {"ended by a space, then CR LF", "7   \r\nnext", 7, {"next"}},
      {"ended by a lone LF", "7\nnext", 7, {"next"}},
      {"a lone CR stays", "7\rnext", 7, {"", "next"}},
      {"a tab inside is ignored", "1\t2\r\n", 12, {}},
      {"NULs dropped",
       "\0 1\0"
       "2 \0\r\n"s,
       12,
       {}},
      {"ended by Ctrl-Z",
       "5\x1A"
       "9\r\n",
       5,
       {}},
      {"letters after digits", "12abc\r\n", 12, {}},
      {"the rest of the line stays", "3 4 5\r\n6\r\n", 3, {"4 5", "6"}},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextLineReader reader(openRead(dir.write("number.txt", c.bytes)));
    EXPECT_EQ(reader.readNumber(), c.want);
    std::vector<std::string> rest;
    while (!reader.atEnd()) rest.push_back(reader.readLine());
    EXPECT_EQ(rest, c.rest);
  }
}

TEST(TextLineReader, ReadNumberFailures) {
  struct Case {
    std::string bytes;
    std::string reason;
  };
  // Rounding comes before the range check, so 32767.5 becomes 32768 and overflows. &H8000 is 32768
  // as well and does not wrap to -32768. A file with nothing before its end fails, while one of
  // spaces alone reads as 0.
  const std::vector<Case> cases{
      {"40000\r\n", "overflow"},
      {"32768\r\n", "overflow"},
      {"-32769\r\n", "overflow"},
      {"32767.5\r\n", "overflow"},
      {"&H8000\r\n", "overflow"},
      {"", "input past end"},
      {"\x1A"
       "12\r\n",
       "input past end"},
      {std::string(kMaxLineLength + 1, '1'), "line too long"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 20));
    const std::string path = dir.write("number.txt", c.bytes);
    TextLineReader reader(openRead(path));
    expectFailure([&] { reader.readNumber(); }, "cannot read a number from '" + path + "'",
                  c.reason);
  }
}

TEST(TextLineReader, NumberEndAtTheBufferEdge) {
  // Whether a CR takes the LF after it is decided across a refill here.
  struct Case {
    std::string name;
    std::string afterCr;
    std::vector<std::string> rest;
  };
  const std::vector<Case> cases{
      {"CR LF split", "\nnext\r\n", {"next"}},
      {"lone CR", "next\r\n", {"", "next"}},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two lines of 32002 bytes make 64004, and 1529 spaces bring that to 65533. The "12" and its
    // CR then take places 65533 to 65535, the last three of the buffer.
    const std::string first(32000, 'a');
    // Leading spaces, which the number skips, bring its CR to the buffer's last byte.
    const std::string spaces(kRefill - 3 - 2 * (first.size() + 2), ' ');
    const std::string bytes = first + "\r\n" + first + "\r\n" + spaces + "12\r" + c.afterCr;
    ASSERT_EQ(bytes[kRefill - 1], '\r');
    TextLineReader reader(openRead(dir.write("edge.txt", bytes)));
    reader.readLine();
    reader.readLine();
    EXPECT_EQ(reader.readNumber(), 12);
    std::vector<std::string> rest;
    while (!reader.atEnd()) rest.push_back(reader.readLine());
    EXPECT_EQ(rest, c.rest);
  }
}

TEST(TextLineReader, WhereTheNumberStood) {
  struct Case {
    std::string bytes;
    // Byte offsets into the text, with end one past the number's last byte. A dropped NUL still
    // counts, so 8, NUL, 1 runs from 0 to 3. With no number on the line, both are the place where
    // it would have begun.
    std::uint64_t begin;
    std::uint64_t end;
  };
  const std::vector<Case> cases{
      {"81\r\n", 0, 2},
      {"  81 entries\r\n", 2, 4},
      {"\0 &H51,x"s, 2, 6},
      {"8\0"s + "1\r\n", 0, 3},
      {"\r\n", 0, 0},
      {"-5\x1A"
       "9",
       0, 2},
  };
  for (const Case& c : cases) {
    TextLineReader reader(c.bytes, "sagmax.cfg");
    NumberPlace place;
    reader.readNumber(&place);
    EXPECT_EQ(place.begin, c.begin) << quoted(c.bytes);
    EXPECT_EQ(place.end, c.end) << quoted(c.bytes);
  }
}

TEST(TextLineReader, NumberAfterLines) {
  // As the configuration reads it: five text lines, then the count on the sixth.
  ScratchDir dir;
  TextLineReader reader(openRead(dir.write("sagmax.cfg", "a\r\nb\r\nc\r\nd\r\n e\r\n 81 \r\n")));
  for (const char* want : {"a", "b", "c", "d", " e"}) EXPECT_EQ(reader.readLine(), want);
  // The space and the CR LF after 81 are taken along with the number, so the reader is at its end
  // at once.
  EXPECT_EQ(reader.readNumber(), 81);
  EXPECT_TRUE(reader.atEnd());
  reader.close();
}

TEST(TextLineReader, BreakKeyStopsALongScan) {
  std::string bytes;
  while (bytes.size() < 4 * kRefill) bytes += "a line of the entry file\r\n";
  ScratchDir dir;
  TextLineReader reader(openRead(dir.write("long.txt", bytes)));
  // Clears any break still pending from before; the reset at the end keeps this one from reaching
  // later tests in the same process.
  resetBreak();
  reader.readLine();
  installBreakHandler();
  pressBreakKey();
  // If the reader did not notice the break, the loop would run to the end of the file and nothing
  // would be thrown.
  EXPECT_THROW(
      {
        while (!reader.atEnd()) reader.readLine();
      },
      BreakRequested);
  resetBreak();
}

}  // namespace
}  // namespace sagmax
