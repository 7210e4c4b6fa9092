#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace sagmax {

// A file the way an operator writes one, with the slips this check is for: odd line ends,
// a Ctrl-Z, NULs, short entries, a bare key last, drafts past the count, lines that read as
// keys, UTF-8 text.
// Each entry's lines are kept as written, so what a run should show for a number is known
// without the check's rules: the lines under the last key written for it.
struct WrittenFile {
  struct Written {
    int number = 0;
    std::vector<std::string> lines;  // as the operator means them, NULs left out
    bool hidden = false;             // after the Ctrl-Z
  };
  std::string bytes;
  std::vector<Written> entries;
};

inline WrittenFile writeFile(std::mt19937& random, const std::vector<int>& numbers) {
  const auto chance = [&](unsigned percent) { return random() % 100 < percent; };
  const char* const styles[] = {"\r\n", "\n", "\r"};
  const std::string oddEnds[] = {"\r\r\n", "\n\r", std::string("\r\0\n", 3)};
  const std::string style = styles[random() % std::size(styles)];
  WrittenFile file;
  const std::size_t count = 2 + random() % 6;
  for (std::size_t i = 0; i != count; ++i) {
    file.entries.push_back({numbers[random() % numbers.size()], {}, false});
  }
  const std::size_t ctrlZ = chance(30) ? random() % (count + 1) : count + 1;
  const auto lineEnd = [&]() -> std::string {
    if (!chance(6)) return style;
    return oddEnds[random() % std::size(oddEnds)];
  };
  // An entry may be cut short when the key after it is the only one of its number: the
  // operator's meaning is then plain, where a key written twice, once after a short entry,
  // could be meant either way.
  std::vector<int> lineCounts(count, 4);
  for (std::size_t i = 0; i != count; ++i) {
    bool nextIsOnly = true;
    for (std::size_t j = 0; i + 1 != count && j != count; ++j) {
      nextIsOnly &= j == i + 1 || file.entries[j].number != file.entries[i + 1].number;
    }
    if (nextIsOnly && chance(15)) lineCounts[i] = 3;
  }
  // A key on the file's last line, with nothing after it, sometimes not even a line end.
  const bool bareKeyLast = chance(10);
  if (bareKeyLast) lineCounts[count - 1] = 0;
  for (std::size_t i = 0; i != count; ++i) {
    WrittenFile::Written& entry = file.entries[i];
    const bool shortBefore = i > 0 && lineCounts[i - 1] < 4;
    // Headings, blank lines and keys no run matches between entries, never right after a short
    // one, whose next line must be a key for it to show as short.
    if (!shortBefore && chance(40)) {
      const char* const notes[] = {"", "--- notes ---", "017:", "2::", "17 :"};
      file.bytes += notes[random() % std::size(notes)] + style;
    }
    if (i == ctrlZ) file.bytes += '\x1a';
    entry.hidden = i >= ctrlZ;
    const std::string id = std::to_string(i);
    file.bytes += (chance(30) ? "  " : "") + std::to_string(entry.number) + ":";
    if (!(bareKeyLast && i + 1 == count && chance(50))) file.bytes += lineEnd();
    // The numbers a text line may read as the key of: those of other entries, before or after
    // this one, that the operator wrote as entries of their own (not right after a short one,
    // and not in the entry after a short one, whose own key he reads inside the short one).
    std::vector<int> keyLike;
    for (std::size_t j = 0; j != count && !shortBefore; ++j) {
      if (file.entries[j].number != entry.number && (j == 0 || lineCounts[j - 1] == 4)) {
        keyLike.push_back(file.entries[j].number);
      }
    }
    const int lines = lineCounts[i];
    for (int field = 0; field != lines; ++field) {
      std::string shown = "e" + id + " line " + std::to_string(field + 1);
      std::string written = shown;
      const unsigned kind = random() % 100;
      if (kind < 8) {
        shown = written = "Caf\xc3\xa9 " + id;
      } else if (kind < 14) {
        written = "NUL" + std::string(1, '\0') + " " + id;
        shown = "NUL " + id;
      } else if (kind < 20 && field != 3) {
        shown = written = "017:";
      } else if (kind < 35 && field != 3 && !keyLike.empty()) {
        shown = written = " " + std::to_string(keyLike[random() % keyLike.size()]) + ":";
      } else if (kind < 40 && field != 3) {
        // Reads like a key, and no run takes it for one: callers see it as text.
        shown = written = "99999:";
      }
      file.bytes += written + lineEnd();
      entry.lines.push_back(shown);
    }
  }
  return file;
}

}  // namespace sagmax
