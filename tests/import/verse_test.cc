/*
 * Tests isVerse, which judges from a text's lines alone whether their breaks belong to a poem or
 * only wrap prose. Each sample passes through readSourceText first, as the splitting into lines is
 * done there, and the verdict is compared with the expected one. Accepted and rejected samples
 * often lie close together, so a loosened or tightened rule is likely to flip a case.
 */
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
    // The escapes for letters outside ASCII become bytes in the compiler's narrow character set,
    // which must be UTF-8 for readSourceText, called without an encoding, to give the same letters
    // back.
    std::string text;
    bool verse;
  };
  // In the case with two breaks of three, "and" and "blue" run on into small letters and only
  // "sweet." ends a phrase, and the text is to count as prose; the Zwei Knaben poem has one such
  // break in three and passes. The over-long line has 68 characters. Róż and już rhyme by sound
  // though ó and u differ, while lines ending in bringen and Sprachen share only en, which is not
  // enough.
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
      {"a poem in small letters that rhymes in couplets",
       "Zwei Nasen ragen aus dem Sumpf\ndie eine spitz, die and're stumpf\nworaus ein jedes Kind "
       "ersinnt,\nda\u00DF zweie reingefallen sind.",
       true},
      {"a poem that rhymes on every other line",
       "Kiedy mrok cicho na ziemi\u0119 opada\na nad \u0142\u0105kami snuje si\u0119 welon z "
       "mg\u0142y\ndo mego serca marzenie si\u0119 wkrada,\na mym marzeniem jeste\u015B Ty.",
       true},
      {"a rhyme in capitals and small letters",
       "...\u0438 \u0431\u044B\u043B\u0430 \u0442\u0430\u043A\u0430\u044F "
       "\u041F\u041E\u041F\u0410\n\u0443 "
       "\u043F\u0440\u0435\u043B\u0435\u0441\u0442\u043D\u043E\u0439 "
       "\u041F\u041E\u041F-\u0437\u0432\u0435\u0437\u0434\u044B,\n\u0447\u0442\u043E "
       "\u0443\u0437\u043D\u0430\u0439 \u0435\u0451 "
       "\u0415\u0432\u0440\u043E\u043F\u0430\n\u043F\u0435\u0441\u043D\u044F "
       "\u0432\u044B\u0431\u0438\u043B\u0430\u0441\u044C \u0431 \u0432 \u0445\u0438\u0442\u044B.",
       true},
      {"a rhyme heard rather than spelled",
       "Wiosna wr\u00F3ci, maj powr\u00F3ci\ni zakwitn\u0105 p\u0105ki r\u00F3\u017C.\nAle dni "
       "sp\u0119dzone razem\nnie powr\u00F3c\u0105 nigdy ju\u017C.",
       true},
      {"a list of commands",
       "~user/.bash_history:\ndelete dead.letter\ndel dead.letter\ndele dead.letter\nmc", false},
      {"a list after a colon",
       "Pinguine sind eindeutig Fische, weil:\n       - sie leben im Wasser\n       - sie stinken "
       "nach Fisch\n       - sie k\u00F6nnen nicht fliegen\n--> Fische..",
       false},
      {"prose whose lines end in the same two letters",
       "Sprachen k\u00F6nnen Menschen trennen. Doch Gef\u00FChle bringen\nMenschen auch trotz "
       "unterschiedlicher Sprachen\nzusammen. Alle Gef\u00FChle bedeuten dasselbe auf der\nganzen "
       "Welt.",
       false},
      {"a chat log with one rhyme by chance",
       "<Joey> Was ist denn yamm?\n<ij> Joey: yet another mail manager\n<ij> was ist denn "
       "yaam?\n<Joey> Yet another addres manager\n<ij> another product of Yet Another Software "
       "Inc...",
       false},
      {"one line is no verse", "Roses are red.", false},
  };
  for (const Case& c : cases) {
    // The SourceText is a temporary that lives until the whole expression ends, so its lines are
    // valid while isVerse reads them. Blank lines are kept, so the stanza case hands over five
    // lines, the third of them empty.
    EXPECT_EQ(isVerse(readSourceText(c.text).lines), c.verse) << c.name;
  }
}

}  // namespace
}  // namespace sagmax
