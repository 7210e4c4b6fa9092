#include "import/maxim_shape.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "import/source_text.h"

namespace sagmax {
namespace {

ShapedMaxim shape(const std::string& utf8) {
  return shapeMaxim(SourceEntry{1, readSourceText(utf8).lines});
}

TEST(MaximShape, ShapesQuotesIntoEntries) {
  struct Case {
    const char* name;
    std::string quote;
    Entry entry;
  };
  const std::vector<Case> cases{
      {"attribution after two dashes",
       "Well done is better than well said.\n\t\t-- Benjamin Franklin",
       {"Well done is better than well said.", "", "", "Benjamin Franklin"}},
      {"attribution after an em dash",
       "Less is more.\n\u2014 Mies",
       {"Less is more.", "", "", "Mies"}},
      {"attribution after a tilde", "Carpe diem.\n   ~Horace", {"Carpe diem.", "", "", "Horace"}},
      {"no attribution", "Just a thought.", {"Just a thought.", "", "", ""}},
      {"a dash inside the text is no attribution", "A -- B\nC", {"A -- B", "C", "", ""}},
      {"short lines kept as they are",
       "Q: Why?\nA: Because.\n-- Anon",
       {"Q: Why?", "A: Because.", "", "Anon"}},
      {"accents and typographic marks in code page 437",
       "\u201CCaf\u00E9 \u00FCber alles\u2026\u201D\n-- Ren\u00E9 \u2013 d\u2019Arc",
       {"\"Caf\x82 \x81"
        "ber alles...\"",
        "", "", "Ren\x82 - d'Arc"}},
      {"four lines wrapped into three",
       "The quick brown fox jumps\nover the lazy dog while the cat\nwatches from the "
       "windowsill and\nthinks of dinner.\n\t-- A Typist",
       {"The quick brown fox jumps over the lazy dog while the",
        "cat watches from the "
        "windowsill and thinks of dinner.",
        "", "A Typist"}},
      {"a long line wrapped at word boundaries",
       "word one two three four five six seven eight nine ten eleven twelve",
       {"word one two three four five six seven eight nine ten", "eleven twelve", "", ""}},
      {"runs of spaces and tabs made one", "a   b\t\tc", {"a b c", "", "", ""}},
      {"attribution continued on an indented line",
       "Ha.\n\t\t-- Mark Twain, \"Pudd'nhead Wilson's\n\t\t   Calendar\"",
       {"Ha.", "", "", "Mark Twain"}},
      {"long attribution cut before a parenthesis",
       "Ha.\n-- Harry Thurston Peck (Editor of \"The Bookman\"), January 1901.",
       {"Ha.", "", "", "Harry Thurston Peck"}},
      {"long attribution cut at the longest break that fits",
       "Ha.\n-- Dr. Martin Luther King, Jr., speech of 1963",
       {"Ha.", "", "", "Dr. Martin Luther King"}},
      {"an attribution of 23 columns kept whole",
       "Ha.\n-- Abcdefghij Klmnopqrstuv",
       {"Ha.", "", "", "Abcdefghij Klmnopqrstuv"}},
      {"blank lines around the quote", "\n\nHa.\n\n", {"Ha.", "", "", ""}},
      {"overstruck words",
       "b\bbo\bol\bld and _\bu_\bn_\bd_\be_\br",
       {"bold and under", "", "", ""}},
      {"attribution continued on two indented lines",
       "Ha.\n\t-- Ann Lee\n\t   of the\n\t   Shakers",
       {"Ha.", "", "", "Ann Lee of the Shakers"}},
      {"a quote that wraps to exactly three lines",
       std::string(50, 'a') + " " + std::string(50, 'b') + " " + std::string(50, 'c'),
       {std::string(50, 'a'), std::string(50, 'b'), std::string(50, 'c'), ""}},
      {"a note after the attribution goes with the text",
       "Haben Sie eine Stunde Zeit?\n\t\t-- Leo Beenhakker\n(auf die Frage, wie dem "
       "deutschen Fussball zu helfen sei)",
       {"Haben Sie eine Stunde Zeit? (auf die Frage, wie dem", "deutschen Fussball zu helfen sei)",
        "", "Leo Beenhakker"}},
      {"a note in brackets over two lines",
       "Ha.\n-- Anon\n[said twice,\nno more]",
       {"Ha.", "[said twice,", "no more]", "Anon"}},
      {"a last line in parentheses with no attribution is text",
       "Ha.\n(Really.)",
       {"Ha.", "(Really.)", "", ""}},
      {"colour codes around the attribution",
       "Ha.\n\x1b[1m-- Anon\x1b[0m",
       {"Ha.", "", "", "Anon"}},
      {"a drawing keeps its spaces",
       "      /\\\n     /  \\\n    /____\\\n\t-- Artist",
       {"  /\\", " /  \\", "/____\\", "Artist"}},
      {"a drawing of marks around a line of words",
       "   ***\n ***** Confucius say: cookie.\n   ***",
       {"  ***", "***** Confucius say: cookie.", "  ***", ""}},
      {"a table laid out in columns",
       "Name     Age\nAnn      93\nBob      12",
       {"Name     Age", "Ann      93", "Bob      12", ""}},
  };
  for (const Case& c : cases) {
    const ShapedMaxim got = shape(c.quote);
    ASSERT_TRUE(got.entry) << c.name << ": skipped as " << skipReasonText(got.reason);
    EXPECT_EQ(got.entry->lines[0], c.entry.lines[0]) << c.name;
    EXPECT_EQ(got.entry->lines[1], c.entry.lines[1]) << c.name;
    EXPECT_EQ(got.entry->lines[2], c.entry.lines[2]) << c.name;
    EXPECT_EQ(got.entry->lines[3], c.entry.lines[3]) << c.name;
  }
}

TEST(MaximShape, SkipsWhatCannotBeAnEntry) {
  struct Case {
    const char* name;
    std::string quote;
    SkipReason reason;
  };
  const std::string longWord(56, 'w');
  const std::string fourLines =
      "This quote runs on and on, past the width of one line, "
      "and then past the width of a second line, and still it goes, "
      "until a third line is full and one more word must go to a fourth";
  const std::vector<Case> cases{
      {"nothing", "", SkipReason::kEmpty},
      {"blank lines only", "  \n\t\n", SkipReason::kEmpty},
      {"an attribution alone", "-- Nobody", SkipReason::kEmpty},
      {"four lines of text", fourLines, SkipReason::kTooLong},
      {"a word longer than a line", "a " + longWord, SkipReason::kTooLong},
      {"an attribution with no break that fits", "Ha.\n-- Abcdefghijklmnopqrstuvwxyz, Book",
       SkipReason::kAttributionTooLong},
      {"a text line that reads as a key", "1984:\nby Orwell", SkipReason::kReadsAsKey},
      {"an attribution that reads as a key", "Ha.\n-- 12:", SkipReason::kReadsAsKey},
      {"a note that makes the text too long", "Ha.\n-- Anon\n(" + fourLines + ")",
       SkipReason::kTooLong},
      {"a drawing of four lines", "  /\\\n /  \\\n/____\\\n|    |", SkipReason::kDrawingTooBig},
      {"a drawing of marks with words beside it",
       "    />\n   //   The purpose of software\n  (////[O]>=============-\n   \\\\    is to "
       "manage it.\n"
       "    \\>",
       SkipReason::kDrawingTooBig},
      {"a drawing wider than a line", "+" + std::string(60, '-') + "+\n|  |",
       SkipReason::kDrawingTooBig},
  };
  for (const Case& c : cases) {
    const ShapedMaxim got = shape(c.quote);
    EXPECT_FALSE(got.entry) << c.name;
    EXPECT_EQ(got.reason, c.reason) << c.name << ": " << skipReasonText(got.reason);
  }
}

TEST(MaximShape, StoresNoCharacterTheCodePageLacks) {
  // A symbol in the text or the attribution, or a script the code page lacks, skips the quote.
  for (const std::string quote : {"Smile \u263A\n-- Anon", "Smile\n-- \u4E2D",
                                  "\u041C\u0438\u0440 \u0442\u0440\u0443\u0434"}) {
    const ShapedMaxim got = shape(quote);
    EXPECT_FALSE(got.entry) << quote;
    EXPECT_EQ(got.reason, SkipReason::kLacksForm) << quote;
  }
  // The same Russian quote is stored for a board on code page 866.
  const ShapedMaxim russian = shapeMaxim(
      SourceEntry{1, readSourceText("\u041C\u0438\u0440 \u0442\u0440\u0443\u0434").lines},
      CodePage::k866);
  ASSERT_TRUE(russian.entry);
  EXPECT_EQ(russian.entry->lines[0], "\x8C\xA8\xE0 \xE2\xE0\xE3\xA4");
}

}  // namespace
}  // namespace sagmax
