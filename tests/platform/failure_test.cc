/*
 * Checks the two texts a Failure gives, what() and reason(), against a table that covers one text,
 * two texts, an empty reason and a reason taken over from another Failure.
 */
#include "platform/failure.h"

#include <gtest/gtest.h>

#include <string>

namespace sagmax {
namespace {

// Every failure has a cause to show, and a cause that passes another's reason on says why.
TEST(Failure, AlwaysHasACauseToShow) {
  const struct {
    const char* name;
    Failure failure;
    std::string what;
    // With one text, or with an empty second one, reason() equals what(), so a failure that passes
    // it on still has words to put after its colon.
    std::string reason;
  } cases[] = {
      {"what and why", Failure("cannot open 'a'", "No such file or directory"),
       "cannot open 'a': No such file or directory", "No such file or directory"},
      {"one text", Failure("'a' is not a regular file"), "'a' is not a regular file",
       "'a' is not a regular file"},
      {"an empty reason", Failure("cannot open 'a'", ""), "cannot open 'a'", "cannot open 'a'"},
      {"a reason passed on from one text",
       Failure("cannot open 'b'", Failure("'a' is not a regular file").reason()),
       "cannot open 'b': 'a' is not a regular file", "'a' is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.failure.what(), c.what);
    EXPECT_EQ(c.failure.reason(), c.reason);
  }
}

}  // namespace
}  // namespace sagmax
