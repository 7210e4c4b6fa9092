#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/fortune_reader.h"
#include "input/entry.h"
#include "text/code_page.h"
#include "text/fixed_field.h"

namespace sagmax {

// The widths the screens show: each text line and the attribution.
inline constexpr std::size_t kTextColumns = kTextFieldWidth;
inline constexpr std::size_t kAttributionColumns = kAttributionFieldWidth;

// Why a quote cannot become an entry.
enum class SkipReason {
  // No text at all.
  kEmpty,
  // More than three lines of 55 columns, or a word longer than one line.
  kTooLong,
  // An attribution longer than 23 columns with no natural break at which its name fits.
  kAttributionTooLong,
  // A line that would read as a key line ("17:"), which a run would take for an entry's start.
  kReadsAsKey,
  // A drawing (lines laid out with spaces, mostly not letters) larger than three lines of 55
  // columns, which wrapping would ruin.
  kDrawingTooBig,
  // A character the board's code page has no form for, not even without its accents.
  kLacksForm,
  // A chat log (lines of "<nick> ...") longer than three lines of 55 columns: joined, its turns
  // would run together.
  kChatLog,
  // A dialogue (lines that start with a dash) longer than three lines of 55 columns.
  kDialogue,
  // Bytes the source's encoding does not define, which no character stands for.
  kUndefinedBytes,
  // The entry file has no number left for it: a run picks no entry past 32767.
  kNoNumberLeft,
};

// How the report names a reason: "too long for three lines", say.
const char* skipReasonText(SkipReason reason);

// A quote shaped into an entry's three text lines and attribution, in the board's code page,
// or the reason it cannot be one.
struct ShapedMaxim {
  std::optional<Entry> entry;
  SkipReason reason = SkipReason::kEmpty;
  // With kLacksForm, the first character the code page has no form for.
  char32_t lacking = 0;
};

// Shapes a quote. The attribution is the last line when it begins, after spaces, with "--",
// an em dash or "~" and reads as a name or a source (with up to two indented lines after it
// that continue it, and perhaps a note in parentheses or brackets after those, which goes with
// the text), or what follows " -- " on the last line (see splitInlineAttribution); a quote
// without one gets an empty attribution line. A quote whose every line starts with a dash is a
// dialogue, with no attribution. A drawing keeps its lines, spaces and all, or is skipped; so do
// a dialogue and a chat log. Other text keeps its own lines when there are at most three and
// each fits in 55 columns; otherwise verse is joined with " / " and prose wrapped anew at word
// boundaries. Runs of spaces become one space. An attribution longer than 23 columns is
// shortened as an editor would: its notes in brackets dropped, then a source after a comma or a
// colon, then given names made initials; it is never cut inside a word or a bracket.
ShapedMaxim shapeMaxim(const SourceEntry& quote, CodePage page = CodePage::k437);

// Whether the text after an attribution's mark reads as a name or a source rather than a
// line of dialogue: short, with no question, exclamation or trailing off, and no clause after
// a first word and a comma ("Ora, mamãe, ..."). A source may follow a name's comma ("Mark
// Twain, Huckleberry Finn").
bool readsAsName(std::u32string_view text);

// A line that ends in an attribution of its own ("Baseball is ninety percent mental.  -- Yogi
// Berra"): the text before " -- " or " — " and the name after it, when there is text before it
// and the name reads as one and starts with a capital.
struct InlineAttribution {
  std::u32string text;
  std::u32string name;
};
std::optional<InlineAttribution> splitInlineAttribution(std::u32string_view line);

}  // namespace sagmax
