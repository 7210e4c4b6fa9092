/*
 * Checks how directoryOf and lastNameOf divide a path, working on the text alone.
 */
#include "platform/path.h"

#include <gtest/gtest.h>

#include <string>

namespace sagmax {
namespace {

TEST(Path, SplitsIntoFolderAndLastName) {
  struct Case {
    std::string path;
    // Slashes before the last name are dropped unless the folder is the root; a path without a
    // slash gives ".", and a closing slash leaves the name empty.
    std::string folder;
    std::string name;
  };
  const Case cases[] = {
      {"sagmono.asc", ".", "sagmono.asc"},
      {"screens/sagmono.asc", "screens", "sagmono.asc"},
      {"screens//sagmono.asc", "screens", "sagmono.asc"},
      {"/sagmono.asc", "/", "sagmono.asc"},
      {"/srv/bbs/text/sagmono.asc", "/srv/bbs/text", "sagmono.asc"},
      {"screens/", "screens", ""},
      {"", ".", ""},
      {" spaced /name ", " spaced ", "name "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.path + "'");
    EXPECT_EQ(directoryOf(c.path), c.folder);
    EXPECT_EQ(lastNameOf(c.path), c.name);
  }
}

}  // namespace
}  // namespace sagmax
