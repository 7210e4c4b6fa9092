#include "text/byte_order_mark.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sagmax {
namespace {

using namespace std::string_literals;

TEST(ByteOrderMark, ReadsEachMarkAndItsLength) {
  struct Case {
    std::string start;
    MarkedEncoding encoding;
    std::size_t length;
  };
  const std::vector<Case> cases{
      {"\xEF\xBB\xBFThe Lamplight BBS", MarkedEncoding::kUtf8, 3},
      {"\xFF\xFET\0h\0"s, MarkedEncoding::kUtf16LittleEndian, 2},
      {"\xFE\xFF\0T\0h"s, MarkedEncoding::kUtf16BigEndian, 2},
      {"The Lamplight BBS", MarkedEncoding::kNone, 0},
      {"\xEF\xBB", MarkedEncoding::kNone, 0},  // a mark cut short is no mark
      {"\xFF", MarkedEncoding::kNone, 0},
      {"", MarkedEncoding::kNone, 0},
      {"\xFE\xFE", MarkedEncoding::kNone, 0},
  };
  for (const Case& c : cases) {
    const ByteOrderMark got = byteOrderMarkOf(c.start);
    EXPECT_EQ(got.encoding, c.encoding) << c.start;
    EXPECT_EQ(got.length, c.length) << c.start;
  }
}

TEST(ByteOrderMark, TellsUnmarkedUtf16FromEightBitText) {
  struct Case {
    std::string start;
    bool utf16;
  };
  const std::vector<Case> cases{
      {"T\0h\0e\0 \0L\0"s, true},  // little-endian
      {"\0T\0h\0e\0 \0L"s, true},  // big-endian
      {"8\0\r\0\n\0x\0"s, true},   // a line end is text too
      {"The Lamplight BBS", false},
      {"T\0h\0e\0"s, false},                 // too short to tell
      {"T\0he\0 \0L\0"s, false},             // NULs out of step
      {"\x81\0\x82\0\x83\0\x84\0"s, false},  // NULs beside bytes that are no ASCII text
  };
  for (const Case& c : cases) EXPECT_EQ(looksLikeUnmarkedUtf16(c.start), c.utf16) << c.start;
}

}  // namespace
}  // namespace sagmax
