#include "import/verse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/source_text.h"

namespace sagmax {
namespace {

// What counts as verse, with poems and prose from Debian's fortune collections.
TEST(Verse, TellsVerseFromProseBrokenToAMargin) {
  struct Case {
    const char* name;
    std::string text;
    bool verse;
  };
  const std::vector<Case> cases{
      {"each line starts with a capital",
       "\u041C\u044B \u043D\u0430 \u0433\u043E\u0440\u0435 \u0432\u0441\u0435\u043C "
       "\u0431\u0443\u0440\u0436\u0443\u044F\u043C\n\u041C\u0438\u0440\u043E\u0432\u043E\u0439 "
       "\u043F\u043E\u0436\u0430\u0440 \u0440\u0430\u0437\u0434\u0443\u0435\u043C.\n"
       "\u041C\u0438\u0440\u043E\u0432\u043E\u0439 \u043F\u043E\u0436\u0430\u0440 \u0432 "
       "\u043A\u0440\u043E\u0432\u0438 -\n\u0413\u043E\u0441\u043F\u043E\u0434\u0438, "
       "\u0431\u043B\u0430\u0433\u043E\u0441\u043B\u043E\u0432\u0438!",
       true},
      {"a small letter after a line that ends a phrase",
       "Nie ten szcz\u0119\u015Bliwy,\nCo wszystkie kwiaty zrywa,\nLecz ten, co zerwie "
       "jeden,\ni szcz\u0119\u015Bciem go nazywa.",
       true},
      {"stanzas apart", "Roses are red,\nViolets are blue.\n\nSugar is sweet,\nAnd so are you.",
       true},
      {"a line that opens with a quote and a capital", "\"Come in,\"\n\"Sit down.\"", true},
      {"prose broken where a word ends",
       "The quick brown fox jumps over\nthe lazy dog while the cat\nwatches from the windowsill",
       false},
      {"a poem that runs one line into the next",
       "Zwei Knaben sa\u00DFen auf einer Bank\nder eine roch, der andre stank\nDa sprach der "
       "roch zum stank\n\"I geh jetzt auf 'ne andre Bank\"",
       true},
      {"two breaks of three where a word ends",
       "Roses are red and\nviolets are blue\nand sugar is sweet.\nAnd so are you.", false},
      {"a word broken with a hyphen", "This is what a pro-\nGrammer does.", false},
      {"a line longer than a verse line",
       "Roses are red,\nViolets are blue, and so is the sea, and so is the sky above it all.",
       false},
      {"one line is no verse", "Roses are red.", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isVerse(readSourceText(c.text).lines), c.verse) << c.name;
  }
}

}  // namespace
}  // namespace sagmax
