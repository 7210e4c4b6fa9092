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
    case SkipReason::kLacksForm:
      return "characters the code page lacks";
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

  // The attribution: the last marked line, continued only by indented lines after it.
  std::size_t textEnd = end;
  std::u32string attributionText;
  for (std::size_t k = end; k > begin && end - k <= kMaxContinuationLines;) {
    --k;
    if (const std::optional<std::u32string_view> name = afterAttributionMark(lines[k])) {
      attributionText = std::u32string(*name);
      for (std::size_t i = k + 1; i < end; ++i) {
        attributionText.push_back(U' ');
        attributionText.append(lines[i]);
      }
      textEnd = k;
      break;
    }
    if (lines[k].empty() || lines[k].front() != U' ' || isBlank(lines[k])) break;
  }

  std::optional<char32_t> lacking;
  const auto convert = [&](std::u32string_view characters) {
    ConvertedText converted = toCodePage(characters, page);
    if (!lacking) lacking = converted.lacking;
    return collapseSpaces(converted.bytes);
  };
  std::vector<std::string> textLines;
  for (std::size_t i = begin; i < textEnd; ++i) {
    std::string line = convert(lines[i]);
    if (!line.empty()) textLines.push_back(std::move(line));
  }
  const std::string attribution = convert(attributionText);

  if (lacking) {
    shaped.lacking = *lacking;
    return skip(SkipReason::kLacksForm);
  }
  if (textLines.empty()) return skip(SkipReason::kEmpty);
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
