#include "import/maxim_shape.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "import/code_page_conversion.h"
#include "input/key_line.h"

namespace sagmax {
namespace {

// An attribution line may be continued on this many indented lines after it.
constexpr std::size_t kMaxContinuationLines = 2;
// A note after the attribution ("(asked how to ...)") may run over this many lines.
constexpr std::size_t kMaxNoteLines = 3;
// A run of this many spaces inside a line lays it out in columns, as prose never is.
constexpr std::size_t kLayoutGap = 3;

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

// The longest start of an attribution that ends at a natural break and fits its field.
std::optional<std::string> cutAttribution(const std::string& name) {
  if (name.size() <= kAttributionColumns) return name;
  std::optional<std::string> best;
  for (std::size_t at = 1; at < name.size() && at <= kAttributionColumns; ++at) {
    const std::string_view rest = std::string_view(name).substr(at);
    if (rest.starts_with(" (") || rest.starts_with(", ") || rest.starts_with(". ")) {
      best = name.substr(0, at);
    }
  }
  return best;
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
    case SkipReason::kUndefinedBytes:
      return "bytes its encoding does not define";
    case SkipReason::kNoNumberLeft:
      return "no number left";
  }
  return "";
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
  // parentheses is only text.
  std::size_t noteAt = end;
  std::optional<FoundAttribution> found = findAttribution(lines, begin, end);
  if (!found) {
    noteAt = noteStart(lines, begin, end);
    found = findAttribution(lines, begin, noteAt);
    if (!found) noteAt = end;
  }
  const std::size_t textEnd = found ? found->line : end;
  const std::u32string attributionText = found ? found->text : std::u32string();
  std::vector<std::u32string> text(lines.begin() + begin, lines.begin() + textEnd);
  text.insert(text.end(), lines.begin() + noteAt, lines.begin() + end);
  const bool drawing = isDrawing(text);

  std::optional<char32_t> lacking;
  const auto convert = [&](std::u32string_view characters) {
    ConvertedText converted = toCodePage(characters, page);
    if (!lacking) lacking = converted.lacking;
    return collapseSpaces(converted.bytes);
  };
  std::vector<std::string> textLines;
  std::vector<std::string> drawnLines;
  for (const std::u32string& characters : text) {
    ConvertedText converted = toCodePage(characters, page);
    if (!lacking) lacking = converted.lacking;
    if (drawing) drawnLines.push_back(converted.bytes);
    std::string line = collapseSpaces(converted.bytes);
    if (!line.empty()) textLines.push_back(std::move(line));
  }
  const std::string attribution = convert(attributionText);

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
    std::optional<std::vector<std::string>> wrapped = wrap(wordsOf(textLines));
    if (!wrapped || wrapped->size() > 3) return skip(SkipReason::kTooLong);
    textLines = std::move(*wrapped);
  }
  const std::optional<std::string> name = cutAttribution(attribution);
  if (!name) return skip(SkipReason::kAttributionTooLong);

  textLines.resize(3);
  Entry entry{textLines[0], textLines[1], textLines[2], *name};
  for (const std::string* line : {&entry.text1, &entry.text2, &entry.text3, &entry.attribution}) {
    if (keyLineNumber(*line)) return skip(SkipReason::kReadsAsKey);
  }
  shaped.entry = std::move(entry);
  return shaped;
}

}  // namespace sagmax
