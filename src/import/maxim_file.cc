#include "import/maxim_file.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "input/entry_picker.h"
#include "input/key_line.h"
#include "platform/file.h"
#include "platform/path.h"
#include "text/line_reader.h"
#include "text/text_bytes.h"

namespace sagmax {
namespace {

constexpr std::size_t kCopyBlock = 64 * 1024;

std::string entryLines(const NumberedEntry& added) {
  const Entry& entry = added.entry;
  std::string text = std::to_string(added.number) + ":\r\n";
  for (const std::string* line : {&entry.text1, &entry.text2, &entry.text3, &entry.attribution}) {
    text += *line + "\r\n";
  }
  return text;
}

}  // namespace

std::string entryText(const Entry& entry) {
  return entry.text1 + kCr + entry.text2 + kCr + entry.text3 + kCr + entry.attribution;
}

MaximFile readMaximFile(const std::string& name) {
  MaximFile file;
  if (!inspectPath(name).exists) return file;
  TextLineReader reader(openReadShared(name));
  std::string line;
  while (!reader.atEnd()) {
    reader.readLine(line);
    const std::optional<int> number = keyLineNumber(line);
    if (!number) continue;
    file.highestKey = std::max(file.highestKey, *number);
    Entry entry;
    bool whole = true;
    for (std::string* field : {&entry.text1, &entry.text2, &entry.text3, &entry.attribution}) {
      if (reader.atEnd()) {
        whole = false;
        break;
      }
      reader.readLine(*field);
    }
    // Of two equal entries the later one is the one a run shows.
    if (whole) file.entries[entryText(entry)] = *number;
  }
  reader.close();
  return file;
}

void writeMaximFile(const std::string& name, const std::vector<NumberedEntry>& added,
                    FileReplacement& replacement) {
  // Each entry after a blank line, which a run passes over, so the file stays easy to read.
  std::string entries;
  for (const NumberedEntry& entry : added) entries += "\r\n" + entryLines(entry);

  bool anyBytes = false;
  char last = kLf;
  const auto insertEntries = [&] {
    if (anyBytes && last != kCr && last != kLf) replacement.write("\r\n");
    // A file with nothing in it yet starts with its first entry, not a blank line.
    replacement.write(std::string_view(entries).substr(anyBytes || entries.empty() ? 0 : 2));
  };
  bool inserted = false;
  if (inspectPath(name).exists) {
    File old = openReadShared(name);
    const auto buffer = std::make_unique<char[]>(kCopyBlock);
    for (std::size_t got; (got = old.read(buffer.get(), kCopyBlock)) > 0;) {
      std::string_view block(buffer.get(), got);
      if (!inserted) {
        const std::size_t stop = std::min(block.find(kCtrlZ), block.size());
        if (stop > 0) {
          anyBytes = true;
          last = block[stop - 1];
        }
        replacement.write(block.substr(0, stop));
        if (stop == block.size()) continue;
        // A run reads nothing after a Ctrl-Z: the new entries go before it, the rest after.
        insertEntries();
        inserted = true;
        block.remove_prefix(stop);
      }
      replacement.write(block);
    }
    old.close();
  }
  if (!inserted) insertEntries();
  replacement.finish();
}

}  // namespace sagmax
