/*
 * Checks the HTML that previewPage builds from a PreviewScreens by searching the returned string
 * for exact markup. Each test takes the filled set from screens(), replaces the fields it is about
 * and renders the page anew. section() narrows a search to one screen's part, so that another
 * screen's cells can't satisfy it. The wanted strings spell out class names and nesting, so a
 * change of markup has to be made here as well.
 */
#include "preview/preview_page.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace sagmax {
namespace {

PreviewScreens screens() {
  PreviewScreens s;
  s.entryKey = "17:";
  s.mono = "mono\r\n";
  s.ansi = "ansi\r\n";
  // This one command is drawn, so the page lists no unknown commands unless a test replaces the
  // RIP screen.
  s.rip = "!|*\r\n";
  s.monoPath = "sagmono.asc";
  s.ansiPath = "sagansi.ans";
  s.ripPath = "sagrip.rip";
  return s;
}

// The part of the page from the element with the id to the next heading.
std::string section(const std::string& page, const std::string& id) {
  const std::size_t start = page.find("id=\"" + id + "\"");
  if (start == std::string::npos) return "";
  // After the last heading find gives npos; npos - start is still at least what is left, so substr
  // runs to the page's end.
  return page.substr(start, page.find("<h2>", start) - start);
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}

TEST(PreviewPage, ShowsEachTextScreenAs80By25CellsWithTheirColours) {
  PreviewScreens s = screens();
  s.ansi = "\x1B[5;1;31;44m<\x1B[0m&\x1B[1;37m\"\r\n\x1B[25;80H\x1B[32mZ";
  const std::string page = previewPage(s);
  for (const char* id : {"mono", "ansi"}) {
    SCOPED_TRACE(id);
    const std::string screen = section(page, id);
    EXPECT_EQ(count(screen, "<div>"), 25u);
    // Without the closing bracket the search counts cells with and without a class: 80 x 25 =
    // 2000.
    EXPECT_EQ(count(screen, "<i"), 2000u);
  }
  const std::string ansi = section(page, "ansi");
  // Red with bold is 4 + 8, so f12; the blue background is b1 and k the blink. Grey on black gets
  // no class. Equal positions mean that this row is the section's first.
  EXPECT_EQ(ansi.find("<div><i class=\"f12 b1 k\">&lt;</i><i>&amp;</i><i class=\"f15\">&quot;</i>"
                      "<i> </i>"),
            ansi.find("<div>"));
  // Still bold: the last cell of the last row is bright green.
  EXPECT_NE(ansi.find("<i class=\"f10\">Z</i></div></div>"), std::string::npos);
  EXPECT_NE(section(page, "mono").find("<div><i>m</i><i>o</i><i>n</i><i>o</i><i> </i>"),
            std::string::npos);
}

TEST(PreviewPage, EscapesTheOperatorsTexts) {
  PreviewScreens s = screens();
  s.entryKey = "<1>:";
  s.monoPath = "a&b\"<c>.asc";
  // A lone B3 is not valid UTF-8; the heading shows it as code page 437's vertical line.
  s.ansiPath = "\xB3.ans";
  const std::string page = previewPage(s);
  EXPECT_NE(page.find("<title>sagmax: the screens of entry &lt;1&gt;:</title>"), std::string::npos);
  EXPECT_NE(page.find("<h2>MONO screen: <code>a&amp;b&quot;&lt;c&gt;.asc</code></h2>"),
            std::string::npos);
  EXPECT_NE(page.find("<h2>ANSI screen: <code>│.ans</code></h2>"), std::string::npos);
  EXPECT_EQ(page.find("<c>"), std::string::npos);
}

TEST(PreviewPage, ListsTheRipCommandsItDoesNotDraw) {
  PreviewScreens s = screens();
  EXPECT_NE(previewPage(s).find("<p>Every RIPscrip command of the screen is drawn.</p>"),
            std::string::npos);
  s.rip = "!|*|Q<b>&x\r\n";
  const std::string page = previewPage(s);
  EXPECT_EQ(page.find("Every RIPscrip command"), std::string::npos);
  EXPECT_NE(page.find("<ul id=\"unknown\"><li><code>|Q&lt;b&gt;&amp;x</code></li></ul>"),
            std::string::npos);
  EXPECT_EQ(count(section(page, "rip"), "<svg"), 1u);
}

}  // namespace
}  // namespace sagmax
