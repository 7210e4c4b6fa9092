#include "import/import_plan.h"

#include <algorithm>
#include <unordered_map>

#include "import/code_page_conversion.h"
#include "import/fortune_reader.h"
#include "import/source_encoding.h"
#include "import/source_text.h"
#include "platform/break_signal.h"
#include "text/utf8.h"

namespace sagmax {
namespace {

// The first words of a quote after ": " and in double quotes, so the operator can find it: up
// to six words and 40 characters, in UTF-8 for the operator's terminal; nothing for a quote
// with no words.
std::string firstWords(const SourceEntry& quote) {
  constexpr std::size_t kWords = 6;
  constexpr std::size_t kCharacters = 40;
  std::u32string words;
  std::size_t count = 0;
  bool cut = false;
  for (const std::u32string& line : quote.lines) {
    for (std::size_t at = 0; at < line.size() && !cut;) {
      const std::size_t start = line.find_first_not_of(U' ', at);
      if (start == std::u32string::npos) break;
      const std::size_t end = std::min(line.find(U' ', start), line.size());
      if (count == kWords || words.size() + 1 + (end - start) > kCharacters) {
        // A first word too long for the limit shows as far as it goes.
        if (words.empty()) words.append(line, start, kCharacters);
        cut = true;
        break;
      }
      if (!words.empty()) words.push_back(U' ');
      words.append(line, start, end - start);
      ++count;
      at = end;
    }
  }
  if (words.empty()) return "";
  std::string text = ": \"";
  for (const char32_t c : words) appendUtf8(text, c);
  return text + (cut ? "...\"" : "\"");
}

bool holdsUndefinedBytes(const SourceEntry& quote) {
  return std::any_of(quote.lines.begin(), quote.lines.end(), [](const std::u32string& line) {
    return line.find(kUndefinedByte) != std::u32string::npos;
  });
}

}  // namespace

ImportPlan planImport(const MaximFile& existing, const std::vector<ImportSource>& sources,
                      CodePage page) {
  return planImport(
      existing, sources.size(), [&](std::size_t i) { return sources[i]; }, page, true);
}

ImportPlan planImport(const MaximFile& existing, std::size_t count, const SourceLoader& load,
                      CodePage page, bool keepDetails) {
  ImportPlan plan;
  const auto keepDetail = [&](std::string text) {
    if (keepDetails) plan.details.push_back(std::move(text));
  };
  plan.highestKey = existing.highestKey;
  std::unordered_map<std::string, int> known = existing.entries;
  // Above every number a run matches, so no run already takes a line as the new key, and above
  // the operator's drafts after a Ctrl-Z.
  int next = std::max({existing.highestKey, existing.highestHiddenKey, 0}) + 1;
  for (std::size_t i = 0; i < count; ++i) {
    pollBreak();
    const ImportSource source = load(i);
    if (source.folder) {
      plan.notes.push_back(source.name + ": a folder; nothing taken from it");
      continue;
    }
    const SourceEncoding encoding = sourceEncodingOf(source.bytes, source.from, page);
    if (!encoding.utf16) {
      if (const std::optional<std::string> notText = whyNotText(source.bytes)) {
        plan.notes.push_back(source.name + ": not text (" + *notText + "); nothing taken from it");
        continue;
      }
    }
    if (!encoding.encoding) {
      plan.notes.push_back(source.name + ": " + encoding.refusal + "; nothing taken from it");
      continue;
    }
    if (*encoding.encoding != TextEncoding::kUtf8) {
      plan.notes.push_back(source.name + ": read as " + nameOf(*encoding.encoding));
    }
    const std::string_view bytes = std::string_view(source.bytes).substr(encoding.markLength);
    const SourceText text = readSourceText(bytes, *encoding.encoding, source.rotated);
    for (const SourceEntry& quote : source.oneQuoteALine ? splitLines(text) : splitQuotes(text)) {
      ++plan.read;
      const std::string where = source.name + ":" + std::to_string(quote.firstLine) + ": ";
      ShapedMaxim shaped = holdsUndefinedBytes(quote)
                               ? ShapedMaxim{std::nullopt, SkipReason::kUndefinedBytes, 0}
                               : shapeMaxim(quote, page);
      if (!shaped.entry) {
        ++plan.skipped[static_cast<std::size_t>(shaped.reason)];
        std::string reason = skipReasonText(shaped.reason);
        std::string detail = reason;
        if (shaped.reason == SkipReason::kLacksForm) {
          reason = lackingFormText(shaped.lacking, page);
          ++plan.lacking[reason];
          // The character itself, so the operator sees what kept the quote out.
          detail = reason + " (";
          appendUtf8(detail, shaped.lacking);
          detail += ")";
        }
        keepDetail(where + "skipped: " + detail + firstWords(quote));
        continue;
      }
      // A quote already present is that whether or not a number is left for a new one.
      const std::string key = entryText(*shaped.entry);
      if (const auto found = known.find(key); found != known.end()) {
        ++plan.alreadyPresent;
        keepDetail(where + "already present as entry " + std::to_string(found->second) +
                   firstWords(quote));
        continue;
      }
      if (next > kHighestKey) {
        ++plan.skipped[static_cast<std::size_t>(SkipReason::kNoNumberLeft)];
        keepDetail(where + "skipped: " + skipReasonText(SkipReason::kNoNumberLeft) +
                   firstWords(quote));
        continue;
      }
      known.emplace(key, next);
      plan.added.push_back(NumberedEntry{next, std::move(*shaped.entry)});
      plan.highestKey = next++;
    }
  }
  return plan;
}

}  // namespace sagmax
