/*
 * Checks that a fixed field holds exactly its width in bytes, cutting longer text at the end and
 * padding shorter text with spaces, both when constructed and when assigned again.
 */
#include "text/fixed_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sagmax {
namespace {

TEST(FixedField, CutsAndPads) {
  // The digits repeat every ten bytes, so a cut in the wrong place shows in the last one: 55 bytes
  // end in '4'.
  const std::string sixty = "012345678901234567890123456789012345678901234567890123456789";
  struct Case {
    std::string name;
    std::size_t width;
    std::string text;
    std::string want;
  };
  // Padding counts bytes, with a tab as one: "Ren\x82" is 4, so 19 spaces fill 23.
  const std::vector<Case> cases{
      {"60 bytes cut at 55", kTextFieldWidth, sixty, sixty.substr(0, 55)},
      {"10 bytes padded", kTextFieldWidth, "ten bytes.", "ten bytes." + std::string(45, ' ')},
      {"empty gives spaces", kTextFieldWidth, "", std::string(55, ' ')},
      {"exactly the width", kTextFieldWidth, sixty.substr(0, 55), sixty.substr(0, 55)},
      {"one over the width", kTextFieldWidth, sixty.substr(0, 56), sixty.substr(0, 55)},
      {"attribution cut at 23", kAttributionFieldWidth, "Anonymous Caller From Node Twelve",
       "Anonymous Caller From N"},
      {"attribution padded", kAttributionFieldWidth, "Ren\x82", "Ren\x82" + std::string(19, ' ')},
      {"spaces and tabs kept", kAttributionFieldWidth, "  a\t b ",
       "  a\t b " + std::string(16, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FixedField field(c.width, c.text);
    EXPECT_EQ(field.text(), c.want);
    EXPECT_EQ(field.width(), c.width);
  }
}

TEST(FixedField, AssignReplacesTheWholeField) {
  // Starts full of 'x', so anything a shorter assign left behind would show after "short".
  FixedField field(kTextFieldWidth, std::string(60, 'x'));
  field.assign("short");
  EXPECT_EQ(field.text(), "short" + std::string(50, ' '));
  field.assign("");
  EXPECT_EQ(field.text(), std::string(55, ' '));
  field.assign(std::string(70, 'y'));
  EXPECT_EQ(field.text(), std::string(55, 'y'));
}

}  // namespace
}  // namespace sagmax
