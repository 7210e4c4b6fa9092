#include "import/maxim_file.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "input/entry_walk.h"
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
  for (const std::string& line : entry.lines) {
    text += line + kLineEnd;
  }
  return text;
}

// The entry file changed between its reading and its copy: what was counted is not what would
// be written.
[[noreturn]] void failChanged(const std::string& name) {
  throw Failure(quoted(name) + " changed while the import read it; nothing was written");
}

// Copies the bytes of from, from its read position on, into replacement: size of them, or all
// that are left when size is nothing. The file must still hold size bytes.
void copyBytes(File& from, std::optional<std::uint64_t> size, FileReplacement& replacement) {
  const auto buffer = std::make_unique<char[]>(kCopyBlock);
  std::uint64_t left = size.value_or(UINT64_MAX);
  while (left > 0) {
    const std::size_t got = from.read(buffer.get(), std::min<std::uint64_t>(kCopyBlock, left));
    if (got == 0) break;
    replacement.write(std::string_view(buffer.get(), got));
    left -= got;
  }
  if (size && left > 0) failChanged(from.name());
}

}  // namespace

std::string entryText(const Entry& entry) {
  return entry.lines[0] + kCr + entry.lines[1] + kCr + entry.lines[2] + kCr + entry.lines[3];
}

namespace {

// The import's numbering as a walk's visitor: the entry each number's run shows so far, and the
// drafts after a Ctrl-Z. Only the entries a run shows are held, so memory grows with the entries
// rather than the lines.
class MaximNumbering final : public EntryVisitor {
 public:
  void visitLine(const WalkedLine& line) override {
    if (line.taken) shown_[*line.key] = Entry{};
    for (const EntryPlace& place : line.inEntries) {
      shown_[place.number].lines[static_cast<std::size_t>(place.field)] = line.text;
    }
  }
  void visitHiddenLine(const WalkedLine& line) override {
    highestHiddenKey_ = std::max(highestHiddenKey_, line.key.value_or(0));
  }

  std::map<int, Entry>& shown() { return shown_; }
  int highestHiddenKey() const { return highestHiddenKey_; }

 private:
  std::map<int, Entry> shown_;
  int highestHiddenKey_ = 0;
};

}  // namespace

MaximFile readMaximFile(const std::string& name) {
  MaximFile file;
  if (!inspectPath(name).exists) return file;
  EntryWalk walk;
  MaximNumbering numbering;
  walk.walk(name, numbering, true);
  file.lines = walk.lines();
  file.lastLineOpen = walk.lines() > 0 && (walk.lastLineEnd() == LineEnd::kEndOfFile ||
                                           walk.lastLineEnd() == LineEnd::kCtrlZ);
  file.textEnd = walk.textEnd();
  file.highestHiddenKey = numbering.highestHiddenKey();
  for (auto& [number, entry] : numbering.shown()) {
    const KeyMatch& match = walk.match(number);
    file.highestKey = std::max(file.highestKey, number);
    file.lastEntryLine = std::max(file.lastEntryLine, match.last() + kEntryLines);
    if (!match.cutShort(file.lines)) file.entries[entryText(entry)] = number;
  }
  return file;
}

void writeMaximFile(const std::string& name, const MaximFile& existing,
                    const std::vector<NumberedEntry>& added, FileReplacement& replacement) {
  std::optional<File> old;
  if (inspectPath(name).exists) old = openReadShared(name);
  // Written from nothing, the file would lose every entry the reading found.
  if (!old && existing.textEnd > 0) failChanged(name);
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
