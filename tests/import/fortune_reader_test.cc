/*
 * Checks how imported text is cut into quotes and that each quote keeps the number of the line it
 * starts on. quotesOf passes the bytes through readSourceText, then through one of two splitters,
 * and flattens each SourceEntry to one string, so a table row states line number and contents
 * together. The first test covers fortune files and paragraphs, the second the mode that makes a
 * quote of each line.
 */
#include "import/fortune_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/utf8.h"

namespace sagmax {
namespace {

// Each quote as its first line and its lines joined by "|", in UTF-8.
std::vector<std::string> quotesOf(const std::string& bytes, bool oneQuoteALine = false) {
  std::vector<std::string> quotes;
  const SourceText source = readSourceText(bytes);
  // A line of % ends a quote in splitQuotes but is a quote itself in splitLines.
  for (const SourceEntry& quote : oneQuoteALine ? splitLines(source) : splitQuotes(source)) {
    std::string text = std::to_string(quote.firstLine) + ":";
    for (std::size_t i = 0; i < quote.lines.size(); ++i) {
      if (i > 0) text += "|";
      for (const char32_t c : quote.lines[i]) appendUtf8(text, c);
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

TEST(FortuneReader, TakesOneQuoteALineWithItsAttribution) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> quotes;
  };
  // A mark splits a line where text stands on both sides of it, and the last such mark wins.
  // Whatever dash was used, the attribution becomes a second line that starts with "-- ".
  const std::vector<Case> cases{
      {"each line, blank ones passed over", "One.\n\n  \nTwo.\n", {"1:One.", "4:Two."}},
      {"two hyphens", "Less is more. -- Mies\n", {"1:Less is more.|-- Mies"}},
      {"an em dash",
       "Less is more. — Mies van der Rohe\n",
       {"1:Less is more.|-- Mies van der Rohe"}},
      {"an en dash", "Less is more. – Mies\n", {"1:Less is more.|-- Mies"}},
      {"a tilde", "Less is more. ~ Mies\n", {"1:Less is more.|-- Mies"}},
      {"the last mark", "Yes -- or no? -- Anon\n", {"1:Yes -- or no?|-- Anon"}},
      {"after a closing quotation mark", "“Less is more.”—Mies\n", {"1:“Less is more.”|-- Mies"}},
      {"after a straight quote and a hyphen", "\"Less.\" - Mies\n", {"1:\"Less.\"|-- Mies"}},
      {"a hyphen inside words is no mark",
       "A well-known \"no\"-man\n",
       {"1:A well-known \"no\"-man"}},
      {"a dash with nothing after it", "Wait -- \n", {"1:Wait -- "}},
      {"a dash with nothing before it", " -- Anon\n", {"1: -- Anon"}},
      {"a % line is a quote too", "%\nOne\n", {"1:%", "2:One"}},
  };
  for (const Case& c : cases) EXPECT_EQ(quotesOf(c.bytes, true), c.quotes) << c.name;
}

}  // namespace
}  // namespace sagmax
