#include "import/fortune_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sagmax {
namespace {

// Each quote as its first line and its lines joined by "|".
std::vector<std::string> quotesOf(const std::string& bytes) {
  std::vector<std::string> quotes;
  for (const SourceEntry& quote : splitQuotes(readSourceText(bytes))) {
    std::string text = std::to_string(quote.firstLine) + ":";
    for (std::size_t i = 0; i < quote.lines.size(); ++i) {
      if (i > 0) text += "|";
      for (const char32_t c : quote.lines[i]) text.push_back(static_cast<char>(c));
    }
    quotes.push_back(text);
  }
  return quotes;
}

TEST(FortuneReader, SplitsQuotes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> quotes;
  };
  const std::vector<Case> cases{
      {"fortune file", "one\n  -- A\n%\ntwo\n%\n", {"1:one|  -- A", "4:two"}},
      {"no separator at the end", "one\n%\ntwo\n", {"1:one", "3:two"}},
      {"blank lines after the last", "one\n%\n\n\n", {"1:one"}},
      {"empty quotes between and before", "%\none\n%\n%\ntwo\n%\n", {"1:", "2:one", "4:", "5:two"}},
      {"a line of % and spaces is text", "a\n% \n%\n", {"1:a|% "}},
      {"CR LF fortune file", "one\r\n%\r\ntwo\r\n%\r\n", {"1:one", "3:two"}},
      {"paragraphs",
       "\nfirst one\nstill first\n\n\nsecond\n",
       {"2:first one|still first", "6:second"}},
      {"a line of spaces separates paragraphs", "one\n   \t\ntwo\n", {"1:one", "3:two"}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(quotesOf(c.bytes), c.quotes) << c.name;
}

}  // namespace
}  // namespace sagmax
