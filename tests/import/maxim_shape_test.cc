/*
 * Checks how one quote is turned into an entry of three text lines and an attribution, or is
 * refused with a reason. Each row goes through readSourceText and shapeMaxim, and the resulting
 * ShapedMaxim holds either an entry or a SkipReason. The rows pin down the limits, 55 columns for
 * a text line and 23 for an attribution, as well as what may be wrapped, joined or cut to meet
 * them. Expected text is in the bytes of the board's code page, not in UTF-8.
 */
#include "import/maxim_shape.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "import/source_text.h"

namespace sagmax {
namespace {

// Passes all the lines as one quote, without splitting them, so blank lines inside a row reach
// shapeMaxim. The code page is left to its default, which the rows below expect to be 437.
ShapedMaxim shape(const std::string& utf8) {
  return shapeMaxim(SourceEntry{1, readSourceText(utf8).lines});
}

TEST(MaximShape, ShapesQuotesIntoEntries) {
  struct Case {
    const char* name;
    std::string quote;
    Entry entry;
  };
  // Text that fits keeps its own line breaks; otherwise its words are joined and wrapped again. In
  // the row of number words, the words up to "ten" take 53 columns and " eleven" would make 60, so
  // the line breaks there. Two words of 27 letters and a space fill exactly 55, which still fits.
  // Drawings and tables are not wrapped, because their spaces carry the layout; they lose just the
  // indent their lines share, so indents of 6, 5 and 4 become 2, 1 and 0.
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
      {"a wrapped line that fills all 55 columns",
       std::string(27, 'a') + " " + std::string(27, 'b') + " c",
       {std::string(27, 'a') + " " + std::string(27, 'b'), "c", "", ""}},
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
    // This has to be an ASSERT: the lines below read through the optional, which is empty when the
    // quote was skipped.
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
  // One letter more than a line holds. Words are not broken, so no wrapping can make it fit.
  const std::string longWord(56, 'w');
  // These 180 characters exceed the 165 that three lines of 55 columns can hold, wherever the
  // breaks fall.
  const std::string fourLines =
      "This quote runs on and on, past the width of one line, "
      "and then past the width of a second line, and still it goes, "
      "until a third line is full and one more word must go to a fourth";
  // An attribution with no text above it leaves nothing to store and counts as empty. A line such
  // as "1984:" is refused because a run looking for that number would take it for a key line and
  // show the lines after it as the entry. A drawing is refused both for a fourth line and for
  // width, 62 columns in the last row, since joining or wrapping would destroy it.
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
    // The reason matters as much as the refusal, because the import report counts skipped quotes
    // by it.
    EXPECT_EQ(got.reason, c.reason) << c.name << ": " << skipReasonText(got.reason);
  }
}

TEST(MaximShape, StoresNoCharacterTheCodePageLacks) {
  // A symbol in the text or the attribution, or a script the code page lacks, skips the quote.
  for (const std::string quote : {"Smile \u263A\n-- Anon", "Smile\n-- \u4E2D",
                                  "\u041C\u0438\u0440 \u0442\u0440\u0443\u0434"}) {
    // One character without a form is enough to refuse the whole quote, even when it stands in the
    // attribution; nothing is dropped or replaced to save the rest.
    const ShapedMaxim got = shape(quote);
    EXPECT_FALSE(got.entry) << quote;
    EXPECT_EQ(got.reason, SkipReason::kLacksForm) << quote;
  }
  // The same Russian quote is stored for a board on code page 866.
  const ShapedMaxim russian = shapeMaxim(
      SourceEntry{1, readSourceText("\u041C\u0438\u0440 \u0442\u0440\u0443\u0434").lines},
      CodePage::k866);
  ASSERT_TRUE(russian.entry);
  // Each Cyrillic letter is one byte in code page 866, so the 15 bytes of UTF-8 become 8.
  EXPECT_EQ(russian.entry->lines[0], "\x8C\xA8\xE0 \xE2\xE0\xE3\xA4");
}

}  // namespace
}  // namespace sagmax

namespace sagmax {
namespace {

// Like shape, but with the code page named, for rows whose letters the default page lacks.
ShapedMaxim shapeIn(const std::string& utf8, CodePage page) {
  return shapeMaxim(SourceEntry{1, readSourceText(utf8).lines}, page);
}

// One row for each of the editor's rules, with quotes, names, dialogues and poems as Debian's
// fortune collections have them.
TEST(MaximShape, ShapesAsAnEditorWould) {
  struct Case {
    const char* name;
    std::string quote;
    CodePage page;
    Entry entry;
  };
  // An attribution over 23 columns is shortened in steps: notes and sources go first, then given
  // names become initials. "Johann Wolfgang von Goethe" has 26 columns and becomes "J. W. von
  // Goethe", with 16. Initials can be just enough: "M. von Ebner-Eschenbach" has exactly 23. A
  // source after a comma goes even where the name with it is short. Verse keeps its lines while
  // they number three or fewer; four are joined with " / " between them and then wrapped, so the
  // reader can still see where each line ended.
  const std::vector<Case> cases{
      {"a note in parentheses dropped whole",
       "Ha.\n-- Mark Twain (eigentlich Samuel Langhorne Clemens)",
       CodePage::k850,
       {"Ha.", "", "", "Mark Twain"}},
      {"a note in brackets dropped whole",
       "Ha.\n-- D. Gries [The Science of Programming]",
       CodePage::k437,
       {"Ha.", "", "", "D. Gries"}},
      {"a source after a comma dropped",
       "Ha.\n-- Mark Twain, Huckleberry Finn",
       CodePage::k437,
       {"Ha.", "", "", "Mark Twain"}},
      {"a source after a colon dropped, the initial kept with its name",
       "Ha.\n-- T. Pratchett: Small Gods, Discworld",
       CodePage::k437,
       {"Ha.", "", "", "T. Pratchett"}},
      {"a description after a note dropped with it",
       "Ha.\n-- Paul Newman (1925-2008) Actor estadounidense.",
       CodePage::k850,
       {"Ha.", "", "", "Paul Newman"}},
      {"a description after a full stop dropped",
       "Ha.\n-- Arist\u00F3teles. (384-322 A.C.) Fil\u00F3sofo griego.",
       CodePage::k850,
       {"Ha.", "", "", "Arist\xA2teles"}},
      {"a source brought in by a word dropped",
       "Ha.\n-- Sean O'Casey on P. G. Wodehouse",
       CodePage::k437,
       {"Ha.", "", "", "Sean O'Casey"}},
      {"given names as initials, the particle kept",
       "Ha.\n-- Johann Wolfgang von Goethe",
       CodePage::k850,
       {"Ha.", "", "", "J. W. von Goethe"}},
      {"two given names as initials",
       "Ha.\n-- Georg Christoph Lichtenberg",
       CodePage::k850,
       {"Ha.", "", "", "G. C. Lichtenberg"}},
      {"a hyphenated given name as its initials",
       "Ha.\n-- Jean-Paul Charles Aymard Sartre",
       CodePage::k850,
       {"Ha.", "", "", "J.-P. C. A. Sartre"}},
      {"a note, then a source, then initials",
       "Ha.\n-- Marie von Ebner-Eschenbach (1830-1916), Aphorismen",
       CodePage::k850,
       {"Ha.", "", "", "M. von Ebner-Eschenbach"}},
      {"a dialogue's last turn is no attribution",
       "E o menino queria os dois.\n-- Ora, mam\u00E3e, ou uma coisa, ou outra...",
       CodePage::k850,
       {"E o menino queria os dois.",
        "-- Ora, mam\xC6"
        "e, ou uma coisa, ou outra...",
        "", ""}},
      {"a dialogue keeps its turns, with no attribution",
       "\u2014 Tu m'aimes ?\n\u2014 Peut-\u00EAtre",
       CodePage::k850,
       {"- Tu m'aimes ?", "- Peut-\x88tre", "", ""}},
      {"a dialogue's turns that end with a name",
       "- Co poda\u0107?\n- Nic.\n-- Anon",
       CodePage::k852,
       {"- Co poda\x86?", "- Nic.", "", "Anon"}},
      {"an inline attribution",
       "It ain't over till it's over.   -- Yogi Berra",
       CodePage::k437,
       {"It ain't over till it's over.", "", "", "Yogi Berra"}},
      {"a dash inside the last line is no attribution",
       "Wait -- then what?",
       CodePage::k437,
       {"Wait -- then what?", "", "", ""}},
      {"verse of four lines joined as verse is quoted",
       "\u041D\u0443, \u0434\u0430\u0432\u0430\u0439\u0442\u0435 \u0432\u044B\u043F\u044C\u0435"
       "\u043C \u0442\u0443\u0442:\n\u041D\u0430 \u0442\u043E\u043C \u0441\u0432\u0435\u0442"
       "\u0435 \u043D\u0435 \u0434\u0430\u0434\u0443\u0442!\n\u041D\u0443 \u0430 \u0435\u0441"
       "\u043B\u0438 \u0442\u0430\u043C \u0434\u0430\u0434\u0443\u0442,\n\u0412\u044B\u043F"
       "\u044C\u0435\u043C \u0442\u0430\u043C \u0438 \u0432\u044B\u043F\u044C\u0435\u043C "
       "\u0442\u0443\u0442!",
       CodePage::k866,
       {"\x8D\xE3, \xA4\xA0\xA2\xA0\xA9\xE2\xA5 \xA2\xEB\xAF\xEC\xA5\xAC \xE2\xE3\xE2: / \x8D\xA0 "
        "\xE2\xAE\xAC \xE1\xA2\xA5\xE2\xA5 \xAD\xA5 \xA4\xA0\xA4\xE3\xE2! / \x8D\xE3 \xA0",
        "\xA5\xE1\xAB\xA8 \xE2\xA0\xAC \xA4\xA0\xA4\xE3\xE2, / \x82\xEB\xAF\xEC\xA5\xAC \xE2\xA0"
        "\xAC \xA8 \xA2\xEB\xAF\xEC\xA5\xAC \xE2\xE3\xE2!",
        "", ""}},
      {"verse of three lines kept line for line",
       "Nie ten szcz\u0119\u015Bliwy,\nCo wszystkie kwiaty zrywa,\nLecz ten, co zerwie jeden",
       CodePage::k852,
       {"Nie ten szcz\xA9\x98liwy,", "Co wszystkie kwiaty zrywa,", "Lecz ten, co zerwie jeden",
        ""}},
      {"a chat log that fits kept line for line",
       "<kuguar> ping\n<devnul> pong",
       CodePage::k437,
       {"<kuguar> ping", "<devnul> pong", "", ""}},
  };
  for (const Case& c : cases) {
    const ShapedMaxim got = shapeIn(c.quote, c.page);
    ASSERT_TRUE(got.entry) << c.name << ": skipped as " << skipReasonText(got.reason);
    // Compares all four lines at once, so text that ended up in the wrong line fails too.
    EXPECT_EQ(got.entry->lines, c.entry.lines) << c.name;
  }
}

TEST(MaximShape, SkipsWhatAnEditorWouldNotShorten) {
  struct Case {
    const char* name;
    std::string quote;
    CodePage page;
    SkipReason reason;
  };
  // With its comma or full stop this line takes 34 columns. In the verse below, the first line's
  // 14, five of these and five " / " marks come to 199, more than the 165 available.
  const std::string verseLine = "And the whole of the line goes on";
  // The two names together take 24 columns, one too many, and a cut at the last space would leave
  // the second person with a bare initial. In the next row the initial still leaves 33 columns.
  // Dialogues and chat logs are refused at four turns however short these are, because each turn
  // needs a line of its own and there are three. They have their own reasons, so the report can
  // tell them from text that is merely too long.
  const std::vector<Case> cases{
      {"two names that fit only cut inside the second",
       "Ha.\n-- \u0421. \u042F\u043D\u043A\u043E\u0432\u0441\u043A\u0438\u0439 \u0438 \u0412. "
       "\u0417\u0432\u0435\u0440\u0435\u0432",
       CodePage::k866, SkipReason::kAttributionTooLong},
      {"a name too long even with its given name as an initial",
       "Ha.\n-- Bilbo Baggins-Took-Brandybuck-Gamgee", CodePage::k437,
       SkipReason::kAttributionTooLong},
      {"a dialogue of four turns", "-- Hi.\n-- Hello.\n-- How are you?\n-- Nothing.",
       CodePage::k437, SkipReason::kDialogue},
      {"a chat log of four turns", "<kuguar> a\n<kuguar> b\n<devnul> c\n<kuguar> d", CodePage::k437,
       SkipReason::kChatLog},
      {"verse too long even joined",
       "Roses are red,\n" + verseLine + ",\n" + verseLine + ",\n" + verseLine + ",\n" + verseLine +
           ",\n" + verseLine + ".",
       CodePage::k437, SkipReason::kTooLong},
  };
  for (const Case& c : cases) {
    const ShapedMaxim got = shapeIn(c.quote, c.page);
    // The message shows the attribution of an entry that should not exist. The entry is tested
    // first because reading through an empty optional is undefined.
    EXPECT_FALSE(got.entry) << c.name << ": " << (got.entry ? got.entry->lines[3] : "");
    EXPECT_EQ(got.reason, c.reason) << c.name << ": " << skipReasonText(got.reason);
  }
}

}  // namespace
}  // namespace sagmax
