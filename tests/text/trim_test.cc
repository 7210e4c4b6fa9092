/*
 * Checks that trim, trimLeft and trimRight remove the space character and nothing else, from both
 * ends, the start or the end.
 */
#include "text/trim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sagmax {
namespace {

TEST(Trim, RemovesSpacesOnly) {
  struct Case {
    std::string text;
    std::string both;
    std::string left;
    std::string right;
  };
  // A tab stops the trimming, so " \t a \t " keeps both tabs and the spaces between them. Text of
  // spaces alone becomes empty.
  const std::vector<Case> cases{
      {"  a b  ", "a b", "a b  ", "  a b"},
      {"17:", "17:", "17:", "17:"},
      {"  17:", "17:", "17:", "  17:"},
      {"\ta\t", "\ta\t", "\ta\t", "\ta\t"},
      {" \t a \t ", "\t a \t", "\t a \t ", " \t a \t"},
      {"\xFFx\xFF", "\xFFx\xFF", "\xFFx\xFF", "\xFFx\xFF"},
      {"   ", "", "", ""},
      {" ", "", "", ""},
      {"", "", "", ""},
      {"x", "x", "x", "x"},
      {" x ", "x", "x ", " x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(trim(c.text), c.both);
    EXPECT_EQ(trimLeft(c.text), c.left);
    EXPECT_EQ(trimRight(c.text), c.right);
  }
}

}  // namespace
}  // namespace sagmax
