#include "import/maxim_file.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "input/key_line.h"
#include "input/key_match.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "platform/path.h"
#include "text/line_reader.h"
#include "text/number_item.h"
#include "text/text_bytes.h"

namespace sagmax {
namespace {

constexpr std::size_t kCopyBlock = 64 * 1024;
constexpr char kLineEnd[] = "\r\n";

std::string entryLines(const NumberedEntry& added) {
  const Entry& entry = added.entry;
  std::string text = std::to_string(added.number) + ":\r\n";
  for (const std::string* line : {&entry.text1, &entry.text2, &entry.text3, &entry.attribution}) {
    text += *line + kLineEnd;
  }
  return text;
}

// Copies the bytes of from, from its read position on, into replacement: size of them, or all
// that are left when size is nothing.
void copyBytes(File& from, std::optional<std::uint64_t> size, FileReplacement& replacement) {
  const auto buffer = std::make_unique<char[]>(kCopyBlock);
  std::uint64_t left = size.value_or(UINT64_MAX);
  while (left > 0) {
    const std::size_t got = from.read(buffer.get(), std::min<std::uint64_t>(kCopyBlock, left));
    if (got == 0) break;
    replacement.write(std::string_view(buffer.get(), got));
    left -= got;
  }
}

}  // namespace

std::string entryText(const Entry& entry) {
  return entry.text1 + kCr + entry.text2 + kCr + entry.text3 + kCr + entry.attribution;
}

MaximFile readMaximFile(const std::string& name) {
  MaximFile file;
  if (!inspectPath(name).exists) return file;
  TextLineReader reader(openReadShared(name));
  std::vector<KeyMatch> matches(kLargestNumber - kSmallestNumber + 1);
  const auto matchOf = [&](int number) -> KeyMatch& {
    return matches[static_cast<std::size_t>(number - kSmallestNumber)];
  };
  // The entry each number's run shows so far, and the numbers whose entry is still taking its
  // lines: only those are held, so memory does not grow with the file's length.
  std::unordered_map<int, Entry> shown;
  std::vector<int> open;
  std::string line;
  std::uint64_t lines = 0;
  while (!reader.atEnd()) {
    reader.readLine(line);
    ++lines;
    for (const int number : open) {
      Entry& entry = shown[number];
      std::string* const fields[kEntryLines] = {&entry.text1, &entry.text2, &entry.text3,
                                                &entry.attribution};
      *fields[matchOf(number).fieldOf(lines)] = line;
    }
    std::erase_if(open, [&](int number) { return !matchOf(number).exempts(lines + 1); });
    const std::optional<int> number = keyLineNumber(line);
    if (number && matchOf(*number).offer(lines)) {
      shown[*number] = Entry{};
      open.push_back(*number);
    }
  }
  file.lines = lines;
  file.lastLineOpen = lines > 0 && (reader.lastLineEnd() == LineEnd::kEndOfFile ||
                                    reader.lastLineEnd() == LineEnd::kCtrlZ);
  file.textEnd = reader.offset();
  try {
    while (reader.passCtrlZ()) {
      while (!reader.atEnd()) {
        reader.readLine(line);
        file.highestHiddenKey = std::max(file.highestHiddenKey, keyLineNumber(line).value_or(0));
      }
    }
  } catch (const Failure&) {
    // A line after a Ctrl-Z too long to read is nothing a run meets; the drafts before it count.
  }
  reader.close();
  for (int number = kSmallestNumber; number <= kLargestNumber; ++number) {
    const KeyMatch& match = matchOf(number);
    if (match.last() == 0) continue;
    file.highestKey = std::max(file.highestKey, number);
    file.lastEntryLine = std::max(file.lastEntryLine, match.last() + kEntryLines);
    if (!match.cutShort(file.lines)) file.entries[entryText(shown[number])] = number;
  }
  return file;
}

void writeMaximFile(const std::string& name, const MaximFile& existing,
                    const std::vector<NumberedEntry>& added, FileReplacement& replacement) {
  std::optional<File> old;
  if (inspectPath(name).exists) old = openReadShared(name);
  if (old) copyBytes(*old, existing.textEnd, replacement);
  if (existing.lastLineOpen) replacement.write(kLineEnd);
  // Each entry comes after a blank line, which a run passes over, so the file stays easy to
  // read; a file with no lines yet starts with its first entry. The first new key line, the
  // second line written, must come after the last line of every entry a run already takes.
  // The new lines go through one buffer, written a block at a time rather than with a call or
  // two an entry.
  std::string pending;
  const auto put = [&](std::string_view bytes) {
    pending.append(bytes);
    if (pending.size() >= kCopyBlock) {
      replacement.write(pending);
      pending.clear();
    }
  };
  if (existing.lines > 0) {
    for (std::uint64_t line = existing.lines + 2; line <= existing.lastEntryLine; ++line) {
      put(kLineEnd);
    }
  }
  for (const NumberedEntry& entry : added) {
    if (existing.lines > 0 || &entry != &added.front()) put(kLineEnd);
    put(entryLines(entry));
  }
  if (!pending.empty()) replacement.write(pending);
  // A run reads nothing after a Ctrl-Z: what stood there follows the new entries as it was.
  if (old) {
    copyBytes(*old, std::nullopt, replacement);
    old->close();
  }
  replacement.finish();
}

}  // namespace sagmax
