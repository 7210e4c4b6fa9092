#include "text/line_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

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

constexpr std::size_t kBuffer = 64 * 1024;

// One call on the writer: put(text) or endLine(text).
struct Call {
  bool endsLine;
  std::string text;
};

void perform(TextLineWriter& writer, const std::vector<Call>& calls) {
  for (const Call& call : calls) {
    if (call.endsLine) {
      writer.endLine(call.text);
    } else {
      writer.put(call.text);
    }
  }
}

TEST(TextLineWriter, WritesExactlyTheBytes) {
  struct Case {
    std::string name;
    std::vector<Call> calls;
    std::string want;
  };
  const std::vector<Case> cases{
      {"nothing written", {}, ""},
      {"put adds nothing", {{false, "abc"}}, "abc"},
      {"endLine adds CR LF", {{true, "abc"}}, "abc\r\n"},
      {"empty line", {{true, ""}}, "\r\n"},
      {"pieces make one line", {{false, "a"}, {false, ""}, {false, "b"}, {true, "c"}}, "abc\r\n"},
      {"lines in order", {{true, "one"}, {true, "two"}, {false, "three"}}, "one\r\ntwo\r\nthree"},
      {"bytes unchanged",
       {{false, "\x1B[1;37m\xB3\xDA\xC4\xFA"}, {true, "a\nb\rc\0d\x1A"s}},
       "\x1B[1;37m\xB3\xDA\xC4\xFA"
       "a\nb\rc\0d\x1A\r\n"s},
      {"a 137-byte line unbroken",
       {{true, std::string(137, '\xC4')}},
       std::string(137, '\xC4') + "\r\n"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write("out.txt", "an older and much longer content\r\n");
    TextLineWriter writer(create(path));
    perform(writer, c.calls);
    writer.close();
    EXPECT_EQ(text_test::readBytes(path), c.want);
  }
}

TEST(TextLineWriter, MoreThanTheBufferArrivesIntact) {
  // Lines of many lengths, and single texts smaller than, equal to and larger than the buffer,
  // so every path through the buffering is taken more than once.
  std::vector<Call> calls;
  std::string want;
  for (std::size_t i = 0; want.size() < 5 * kBuffer; ++i) {
    std::string text(i % 300, static_cast<char>('A' + i % 26));
    if (i % 97 == 0) text = std::string(kBuffer, static_cast<char>('a' + i % 26));
    if (i % 131 == 0) text = std::string(kBuffer + 7000, '#');
    if (i % 53 == 0) text = std::string(kBuffer - 1, '=');
    const bool endsLine = i % 4 != 0;
    want += text + (endsLine ? "\r\n" : "");
    calls.push_back({endsLine, std::move(text)});
  }
  ScratchDir dir;
  const std::string path = dir.file("big.txt");
  TextLineWriter writer(create(path));
  perform(writer, calls);
  writer.close();
  const std::string got = text_test::readBytes(path);
  ASSERT_EQ(got.size(), want.size());
  EXPECT_TRUE(got == want) << "the bytes differ";
}

TEST(TextLineWriter, AFullDiskFails) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  struct Case {
    std::string name;
    std::size_t bytes;
    // A small file fails only when close() writes the buffer; a big one while writing.
    bool failsBeforeClose;
  };
  const std::vector<Case> cases{
      {"a few bytes", 10, false},
      {"just under the buffer", kBuffer - 2, false},
      {"more than the buffer", kBuffer + 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextLineWriter writer(create("/dev/full"));
    bool failed = false;
    try {
      writer.endLine(std::string(c.bytes - 2, 'x'));
      EXPECT_FALSE(c.failsBeforeClose) << "the buffer was not written when it filled";
      writer.close();
    } catch (const Failure& failure) {
      failed = true;
      EXPECT_EQ(failure.whatFailed(), "cannot write '/dev/full'");
      EXPECT_FALSE(failure.reason().empty());
    }
    EXPECT_TRUE(failed);
  }
}

TEST(TextLineWriter, ADroppedWriterKeepsWhatItWasGiven) {
  // On the way to an exit the writer is destroyed without a finished close(); what it was
  // given must still reach the file, as it would for a file closed when the program ends.
  struct Case {
    std::string name;
    bool breakAtClose;
  };
  const std::vector<Case> cases{{"dropped without close", false}, {"break seen at close", true}};
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("dropped.txt");
    {
      TextLineWriter writer(create(path));
      writer.endLine("first");
      writer.put("second");
      if (c.breakAtClose) {
        resetBreak();
        installBreakHandler();
        pressBreakKey();
        EXPECT_THROW(writer.close(), BreakRequested);
        resetBreak();
      }
    }
    EXPECT_EQ(text_test::readBytes(path), "first\r\nsecond");
  }
}

}  // namespace
}  // namespace sagmax
