#include "import/maxim_shape.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "import/code_page_conversion.h"
#include "import/verse.h"
#include "input/key_line.h"
#include "text/letter_case.h"

namespace sagmax {
namespace {

// An attribution line may be continued on this many indented lines after it.
constexpr std::size_t kMaxContinuationLines = 2;
// A note after the attribution ("(asked how to ...)") may run over this many lines.
constexpr std::size_t kMaxNoteLines = 3;
// A run of this many spaces inside a line lays it out in columns, as prose never is.
constexpr std::size_t kLayoutGap = 3;
// An attribution's mark followed by more than this is a line of the quote, not a name.
constexpr std::size_t kLongestName = 100;
// A name after " -- " on a line of the text is at most this many words before its source.
constexpr std::size_t kInlineNameWords = 6;

bool isBlank(const std::u32string& line) {
  return std::all_of(line.begin(), line.end(), [](char32_t c) { return c == U' '; });
}

std::u32string_view trimmedStart(const std::u32string& line) {
  const std::size_t start = line.find_first_not_of(U' ');
  return start == std::u32string::npos ? std::u32string_view()
                                       : std::u32string_view(line).substr(start);
}

// The attribution's text when line starts with one of the marks that introduce it.
std::optional<std::u32string_view> afterAttributionMark(const std::u32string& line) {
  const std::u32string_view text = trimmedStart(line);
  for (const std::u32string_view mark :
       {std::u32string_view(U"--"), std::u32string_view(U"\u2014"), std::u32string_view(U"~")}) {
    if (text.starts_with(mark)) return text.substr(mark.size());
  }
  return std::nullopt;
}

std::u32string_view trimmed(const std::u32string& line) {
  std::u32string_view text = trimmedStart(line);
  while (!text.empty() && text.back() == U' ') text.remove_suffix(1);
  return text;
}

// Where a note in parentheses or brackets that ends the quote begins, or end when the quote
// ends in none.
std::size_t noteStart(const std::vector<std::u32string>& lines, std::size_t begin,
                      std::size_t end) {
  if (begin == end) return end;
  const std::u32string_view last = trimmed(lines[end - 1]);
  const char32_t open = last.ends_with(U')') ? U'(' : last.ends_with(U']') ? U'[' : 0;
  if (open == 0) return end;
  for (std::size_t k = end; k > begin && end - k < kMaxNoteLines;) {
    --k;
    if (trimmedStart(lines[k]).starts_with(open)) return k;
  }
  return end;
}

// The attribution among lines[begin, end): the last marked line, continued only by indented
// lines after it; its text and the line it is on, or nothing.
struct FoundAttribution {
  std::u32string text;
  std::size_t line = 0;
};

std::optional<FoundAttribution> findAttribution(const std::vector<std::u32string>& lines,
                                                std::size_t begin, std::size_t end) {
  for (std::size_t k = end; k > begin && end - k <= kMaxContinuationLines;) {
    --k;
    if (const std::optional<std::u32string_view> name = afterAttributionMark(lines[k])) {
      FoundAttribution found{std::u32string(*name), k};
      for (std::size_t i = k + 1; i < end; ++i) {
        found.text.push_back(U' ');
        found.text.append(lines[i]);
      }
      if (!readsAsName(found.text)) return std::nullopt;
      return found;
    }
    if (lines[k].empty() || lines[k].front() != U' ' || isBlank(lines[k])) break;
  }
  return std::nullopt;
}

// A letter of any script, as far as telling prose from a drawing needs: ASCII letters, and the
// letters and ideographs past Latin-1's symbols, less the punctuation, box and block characters.
bool isLetter(char32_t c) {
  if (c < 0x80) return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  return (c >= 0x00C0 && c != 0x00D7 && c != 0x00F7 && c < 0x2000) || c >= 0x3040;
}

// True when the lines are a drawing rather than prose: at least two of them, and mostly not
// letters, or two or more and most of them mostly not letters (a picture with a caption beside
// it), or laid out in columns by runs of spaces inside two or more and most of them (one gap
// is a sentence's end set wide, not a layout).
bool isDrawing(const std::vector<std::u32string>& lines) {
  std::size_t drawn = 0;
  std::size_t letters = 0;
  std::size_t marks = 0;
  std::size_t laidOut = 0;
  std::size_t pictured = 0;
  for (const std::u32string& line : lines) {
    const std::u32string_view text = trimmed(line);
    if (text.empty()) continue;
    ++drawn;
    std::size_t lineLetters = 0;
    std::size_t lineMarks = 0;
    for (const char32_t c : text) {
      if (c == U' ') continue;
      ++lineMarks;
      if (isLetter(c)) ++lineLetters;
    }
    letters += lineLetters;
    marks += lineMarks;
    if (lineLetters * 2 < lineMarks) ++pictured;
    if (text.find(std::u32string(kLayoutGap, U' ')) != std::u32string_view::npos) ++laidOut;
  }
  return drawn >= 2 && (letters * 2 < marks || (pictured >= 2 && pictured * 2 >= drawn) ||
                        (laidOut >= 2 && laidOut * 2 >= drawn));
}

// A drawing's lines as they stand, less the indentation they all share and the spaces after
// them, with blank lines inside kept; nothing when it does not fit three lines of the field.
std::optional<std::vector<std::string>> drawingLines(std::vector<std::string> lines) {
  while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos) {
    lines.pop_back();
  }
  std::size_t indent = std::string::npos;
  for (std::string& line : lines) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) indent = std::min(indent, line.find_first_not_of(' '));
  }
  if (lines.size() > 3) return std::nullopt;
  for (std::string& line : lines) {
    line.erase(0, std::min(indent, line.size()));
    if (line.size() > kTextColumns) return std::nullopt;
  }
  return lines;
}

// Bytes with every run of spaces made one space and none at either end.
std::string collapseSpaces(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
    text.push_back(c);
  }
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::string> wordsOf(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const std::string& line : lines) {
    std::size_t at = 0;
    while (at < line.size()) {
      const std::size_t end = std::min(line.find(' ', at), line.size());
      words.push_back(line.substr(at, end - at));
      at = end + 1;
    }
  }
  return words;
}

// The words filled greedily into lines of at most kTextColumns; nothing when a word is longer.
std::optional<std::vector<std::string>> wrap(const std::vector<std::string>& words) {
  std::vector<std::string> lines;
  for (const std::string& word : words) {
    if (word.size() > kTextColumns) return std::nullopt;
    if (!lines.empty() && lines.back().size() + 1 + word.size() <= kTextColumns) {
      lines.back() += ' ' + word;
    } else {
      lines.push_back(word);
    }
  }
  return lines;
}

// A line of a dialogue: it starts, after spaces, with a hyphen or a dash.
bool isDashLine(const std::u32string& line) {
  const std::u32string_view text = trimmedStart(line);
  return !text.empty() &&
         (text.front() == U'-' || text.front() == U'\u2013' || text.front() == U'\u2014');
}

// True when every line that is not blank is a turn of a dialogue, and there are two or more.
bool isAllDialogue(const std::vector<std::u32string>& lines, std::size_t begin, std::size_t end) {
  std::size_t turns = 0;
  for (std::size_t k = begin; k < end; ++k) {
    if (isBlank(lines[k])) continue;
    if (!isDashLine(lines[k])) return false;
    ++turns;
  }
  return turns >= 2;
}

// True when the lines are a dialogue: the first starts with a dash, and another does too.
bool isDialogue(const std::vector<std::string>& lines) {
  const auto dashed = [](const std::string& line) { return line.starts_with('-'); };
  return !lines.empty() && dashed(lines.front()) &&
         std::count_if(lines.begin(), lines.end(), dashed) >= 2;
}

// A turn of a chat log: "<nick> words", as IRC clients log them.
bool isChatTurn(const std::string& line) {
  const std::size_t close = line.find('>');
  return line.starts_with('<') && close != std::string::npos && close > 1 && line.find(' ') > close;
}

// True when the lines are a chat log: the first a turn, and another too.
bool isChatLog(const std::vector<std::string>& lines) {
  return !lines.empty() && isChatTurn(lines.front()) &&
         std::count_if(lines.begin(), lines.end(), isChatTurn) >= 2;
}

bool isLetterOfCase(char32_t c) { return isCapitalLetter(c) || isSmallLetter(c); }

// A name or a part of one without the spaces around it, nor a comma, semicolon or colon left
// at its end by what was cut after it.
std::u32string_view trimmedName(std::u32string_view text) {
  while (!text.empty() && text.front() == U' ') text.remove_prefix(1);
  while (!text.empty() && (text.back() == U' ' || text.back() == U',' || text.back() == U';' ||
                           text.back() == U':')) {
    text.remove_suffix(1);
  }
  return text;
}

std::vector<std::u32string> wordsOfName(std::u32string_view name) {
  std::vector<std::u32string> words;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t start = name.find_first_not_of(U' ', at);
    if (start == std::u32string_view::npos) break;
    const std::size_t end = std::min(name.find(U' ', start), name.size());
    words.emplace_back(name.substr(start, end - start));
    at = end;
  }
  return words;
}

std::u32string joinedWords(const std::vector<std::u32string>& words) {
  std::u32string text;
  for (const std::u32string& word : words) {
    if (!text.empty()) text.push_back(U' ');
    text += word;
  }
  return text;
}

// An initial: one letter, with or without its full stop.
bool isInitial(std::u32string_view word) {
  if (word.ends_with(U'.')) word.remove_suffix(1);
  return word.size() == 1 && isLetterOfCase(word.front());
}

// Whether a shortened name ends where no editor would stop: at an initial, with the name it
// stands before cut off, or inside a bracket.
bool endsBadly(std::u32string_view name) {
  const std::vector<std::u32string> words = wordsOfName(name);
  if (words.empty() || isInitial(words.back())) return true;
  const auto count = [&](char32_t c) { return std::count(name.begin(), name.end(), c); };
  return count(U'(') > count(U')') || count(U'[') > count(U']');
}

// Where a note was dropped from a name: a break after which a source may follow.
constexpr char32_t kDroppedNote = 0xFFFF;

// The name without its notes in parentheses or brackets, each dropped whole and marked with
// kDroppedNote; a bracket left open drops the rest.
std::u32string withoutNotes(std::u32string_view name) {
  std::u32string kept;
  int depth = 0;
  for (const char32_t c : name) {
    if (c == U'(' || c == U'[') {
      if (depth++ == 0) kept.push_back(kDroppedNote);
    } else if ((c == U')' || c == U']') && depth > 0) {
      --depth;
    } else if (depth == 0) {
      kept.push_back(c);
    }
  }
  return kept;
}

// A name as it is stored: without the marks of dropped notes, spaces made single, and no
// comma or colon left at its end.
std::u32string cleanedName(std::u32string_view name) {
  std::u32string kept;
  for (const char32_t c : name) {
    if (c == kDroppedNote) continue;
    // The space before a dropped note is none before the comma after it.
    if ((c == U',' || c == U';' || c == U':' || c == U'.') && kept.ends_with(U' ')) {
      kept.pop_back();
    }
    kept.push_back(c);
  }
  return joinedWords(wordsOfName(trimmedName(kept)));
}

// A full stop after this word ends no name: it shortens a title or a word.
bool isAbbreviation(std::u32string_view word) {
  for (const std::u32string_view title :
       {U"Mrs", U"Sra", U"Srta", U"Dra", U"Rev", U"Gen", U"Prof", U"Hon", U"Col"}) {
    if (word == title) return true;
  }
  return word.size() < 3;
}

// The name before a source that follows it after a comma, a colon, a semicolon, a spaced dash,
// a full stop, a dropped note or a word that brings in a source ("Mark Twain, Huckleberry Finn",
// "Aristóteles. Filósofo griego", "Paul Newman (1925-2008) Actor"): at the first such break that
// leaves a name which ends well; the name as it is when none does.
std::u32string beforeSource(std::u32string_view name) {
  for (std::size_t at = 1; at < name.size(); ++at) {
    const std::u32string_view rest = name.substr(at);
    bool breaks = rest.front() == kDroppedNote;
    for (const std::u32string_view mark :
         {std::u32string_view(U", "), std::u32string_view(U": "), std::u32string_view(U"; "),
          std::u32string_view(U" - "), std::u32string_view(U" \u2013 "),
          // The words that bring in where a name said it: "on whiskey", "из фильма".
          std::u32string_view(U" on "), std::u32string_view(U" in "),
          std::u32string_view(U" about "), std::u32string_view(U" from "),
          std::u32string_view(U" \u00FCber "), std::u32string_view(U" aus "),
          std::u32string_view(U" \u043E "), std::u32string_view(U" \u043E\u0431 "),
          std::u32string_view(U" \u0438\u0437 "), std::u32string_view(U" \u0432 ")}) {
      breaks = breaks || rest.starts_with(mark);
    }
    if (rest.starts_with(U". ")) {
      const std::size_t space = name.rfind(U' ', at);
      const std::size_t word = space == std::u32string_view::npos ? 0 : space + 1;
      breaks = !isAbbreviation(name.substr(word, at - word));
    }
    if (!breaks) continue;
    const std::u32string before = cleanedName(name.substr(0, at));
    if (!before.empty() && !endsBadly(before)) return before;
  }
  return cleanedName(name);
}

// True for a word that joins two names: "Ilf and Petrov", "Ильф и Петров".
bool isConjunction(std::u32string_view word) {
  for (const std::u32string_view joining :
       {U"and", U"und", U"et", U"e", U"i", U"y", U"&", U"\u0438", U"\u0430"}) {
    if (word == joining) return true;
  }
  return false;
}

// A word after the surname that is no name of its own: "Jr.", "III".
bool isNameSuffix(std::u32string_view word) {
  return word.ends_with(U'.') || word.find_first_not_of(U"IVX") == std::u32string_view::npos;
}

// A given name as its initial: "Wolfgang" gives "W.", "Jean-Paul" "J.-P.".
std::u32string initialOf(std::u32string_view name) {
  std::u32string initial;
  for (std::size_t at = 0; at <= name.size();) {
    const std::size_t end = std::min(name.find(U'-', at), name.size());
    if (!initial.empty()) initial.push_back(U'-');
    if (end > at) initial.push_back(name[at]);
    initial.push_back(U'.');
    at = end + 1;
  }
  return initial;
}

// The name with the given names of each person in it made initials: "J. W. von Goethe". A
// given name is a word with a capital before the surname, which is the last word but for
// suffixes; particles ("von") and titles ("Dr.") stay.
std::u32string withInitials(std::u32string_view name) {
  std::vector<std::u32string> words = wordsOfName(name);
  for (std::size_t first = 0; first < words.size();) {
    std::size_t end = first;
    while (end < words.size() && !isConjunction(words[end])) ++end;
    std::size_t surname = end;
    while (surname > first + 1 && isNameSuffix(words[surname - 1])) --surname;
    if (surname > first) --surname;
    for (std::size_t k = first; k < surname; ++k) {
      const std::u32string& word = words[k];
      if (word.size() >= 2 && isCapitalLetter(word.front()) && !word.ends_with(U'.') &&
          isLetterOfCase(word[1])) {
        words[k] = initialOf(word);
      }
    }
    first = end + 1;
  }
  return joinedWords(words);
}

// An attribution in the code page as an editor shortens it to fit its field: whole when it
// fits; else without its notes in brackets; else also without the source after the name;
// else with the given names as initials. Nothing when none fits, or a shortened one would end
// in an initial or inside a bracket.
std::optional<std::string> shortenedAttribution(std::u32string_view name, CodePage page) {
  const auto fitting = [&](std::u32string_view candidate,
                           bool shortened) -> std::optional<std::string> {
    std::string bytes = collapseSpaces(toCodePage(candidate, page).bytes);
    if (bytes.size() > kAttributionColumns) return std::nullopt;
    if (shortened && endsBadly(candidate)) return std::nullopt;
    return bytes;
  };
  if (std::optional<std::string> whole = fitting(name, false)) return whole;
  const std::u32string noted = withoutNotes(name);
  if (std::optional<std::string> shortened = fitting(cleanedName(noted), true)) return shortened;
  const std::u32string named = beforeSource(noted);
  if (std::optional<std::string> shortened = fitting(named, true)) return shortened;
  return fitting(withInitials(named), true);
}

// The lines of verse joined as verse is quoted in prose, "line / line", and wrapped into lines
// of the field with each " /" kept at the end of a line.
std::optional<std::vector<std::string>> joinedVerse(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const std::string& line : lines) {
    if (!words.empty()) words.back() += " /";
    for (std::string& word : wordsOf({line})) words.push_back(std::move(word));
  }
  return wrap(words);
}

}  // namespace

const char* skipReasonText(SkipReason reason) {
  switch (reason) {
    case SkipReason::kEmpty:
      return "empty";
    case SkipReason::kTooLong:
      return "too long for three lines";
    case SkipReason::kAttributionTooLong:
      return "attribution too long";
    case SkipReason::kReadsAsKey:
      return "a line reads as a key";
    case SkipReason::kDrawingTooBig:
      return "a drawing too big for three lines";
    case SkipReason::kLacksForm:
      return "characters the code page lacks";
    case SkipReason::kChatLog:
      return "a chat log longer than three lines";
    case SkipReason::kDialogue:
      return "a dialogue longer than three lines";
    case SkipReason::kUndefinedBytes:
      return "bytes its encoding does not define";
    case SkipReason::kNoNumberLeft:
      return "no number left";
  }
  return "";
}

bool readsAsName(std::u32string_view text) {
  text = trimmedName(text);
  if (text.size() > kLongestName) return false;
  for (const std::u32string_view sentence :
       {std::u32string_view(U"?"), std::u32string_view(U"!"), std::u32string_view(U"..."),
        std::u32string_view(U"\u2026")}) {
    if (text.find(sentence) != std::u32string_view::npos) return false;
  }
  // "Ora, mamãe, ...": one word and a comma, and the clause goes on in small letters.
  const std::size_t comma = text.find(U", ");
  return comma == std::u32string_view::npos ||
         text.substr(0, comma).find(U' ') != std::u32string_view::npos ||
         comma + 2 >= text.size() || !isSmallLetter(text[comma + 2]);
}

std::optional<InlineAttribution> splitInlineAttribution(std::u32string_view line) {
  std::size_t at = std::u32string_view::npos;
  std::size_t markSize = 0;
  for (const std::u32string_view mark :
       {std::u32string_view(U" -- "), std::u32string_view(U" \u2014 ")}) {
    const std::size_t found = line.rfind(mark);
    if (found != std::u32string_view::npos && (at == std::u32string_view::npos || found > at)) {
      at = found;
      markSize = mark.size();
    }
  }
  if (at == std::u32string_view::npos) return std::nullopt;
  const std::u32string_view text = trimmedName(line.substr(0, at));
  const std::u32string_view name = trimmedName(line.substr(at + markSize));
  if (text.empty() || name.empty() || !isCapitalLetter(name.front()) || !readsAsName(name)) {
    return std::nullopt;
  }
  // The name itself, before a source or a note after it: words with capitals, but for short
  // particles ("von", "de la"), and not one initial alone.
  std::u32string_view person = name.substr(0, std::min(name.find_first_of(U",:(["), name.size()));
  const std::vector<std::u32string> words = wordsOfName(person);
  if (words.empty() || words.size() > kInlineNameWords ||
      (words.size() == 1 && isInitial(words.front()))) {
    return std::nullopt;
  }
  for (const std::u32string& word : words) {
    if (!isCapitalLetter(word.front()) && word.size() > 3) return std::nullopt;
  }
  return InlineAttribution{std::u32string(text), std::u32string(name)};
}

ShapedMaxim shapeMaxim(const SourceEntry& quote, CodePage page) {
  ShapedMaxim shaped;
  const auto skip = [&](SkipReason reason) {
    shaped.reason = reason;
    return shaped;
  };
  const std::vector<std::u32string>& lines = quote.lines;
  std::size_t end = lines.size();
  while (end > 0 && isBlank(lines[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && isBlank(lines[begin])) ++begin;

  // The attribution, with the indented lines that continue it, or else before a note at the
  // end, which then goes with the text; with no attribution above it, a last line in
  // parentheses is only text. In a dialogue every line starts with a dash, the last too: it is
  // a turn, unless its mark differs from the first turn's ("- ..." turns, then "-- Name").
  std::size_t noteAt = end;
  std::optional<FoundAttribution> found;
  if (!isAllDialogue(lines, begin, end) ||
      (afterAttributionMark(lines[end - 1]) && !afterAttributionMark(lines[begin]))) {
    found = findAttribution(lines, begin, end);
    if (!found) {
      noteAt = noteStart(lines, begin, end);
      found = findAttribution(lines, begin, noteAt);
      if (!found) noteAt = end;
    }
  }
  const std::size_t textEnd = found ? found->line : end;
  std::u32string attributionText = found ? found->text : std::u32string();
  std::vector<std::u32string> text(lines.begin() + begin, lines.begin() + textEnd);
  text.insert(text.end(), lines.begin() + noteAt, lines.begin() + end);
  if (!found && !text.empty()) {
    if (std::optional<InlineAttribution> inlined = splitInlineAttribution(text.back())) {
      text.back() = std::move(inlined->text);
      attributionText = std::move(inlined->name);
    }
  }
  const bool drawing = isDrawing(text);
  const bool verse = !drawing && isVerse(text);

  std::optional<char32_t> lacking;
  std::vector<std::string> textLines;
  std::vector<std::string> drawnLines;
  for (const std::u32string& characters : text) {
    ConvertedText converted = toCodePage(characters, page);
    if (!lacking) lacking = converted.lacking;
    if (drawing) drawnLines.push_back(converted.bytes);
    std::string line = collapseSpaces(converted.bytes);
    if (!line.empty()) textLines.push_back(std::move(line));
  }
  if (!lacking) lacking = toCodePage(attributionText, page).lacking;

  if (lacking) {
    shaped.lacking = *lacking;
    return skip(SkipReason::kLacksForm);
  }
  if (textLines.empty()) return skip(SkipReason::kEmpty);
  if (drawing) {
    // A drawing is kept line for line or not at all: wrapped, it is no drawing.
    std::optional<std::vector<std::string>> kept = drawingLines(std::move(drawnLines));
    if (!kept) return skip(SkipReason::kDrawingTooBig);
    textLines = std::move(*kept);
  }
  const bool keepsItsLines =
      textLines.size() <= 3 && std::all_of(textLines.begin(), textLines.end(),
                                           [](auto& line) { return line.size() <= kTextColumns; });
  if (!keepsItsLines) {
    // Chat logs and dialogues are kept line for line or not at all: joined, their turns run
    // together. Verse is joined as it is quoted in prose, line by line.
    if (isChatLog(textLines)) return skip(SkipReason::kChatLog);
    if (isDialogue(textLines)) return skip(SkipReason::kDialogue);
    std::optional<std::vector<std::string>> wrapped =
        verse ? joinedVerse(textLines) : wrap(wordsOf(textLines));
    if (!wrapped || wrapped->size() > 3) return skip(SkipReason::kTooLong);
    textLines = std::move(*wrapped);
  }
  const std::optional<std::string> name = shortenedAttribution(attributionText, page);
  if (!name) return skip(SkipReason::kAttributionTooLong);

  textLines.resize(3);
  Entry entry{{textLines[0], textLines[1], textLines[2], *name}};
  for (const std::string& line : entry.lines) {
    if (keyLineNumber(line)) return skip(SkipReason::kReadsAsKey);
  }
  shaped.entry = std::move(entry);
  return shaped;
}

}  // namespace sagmax
