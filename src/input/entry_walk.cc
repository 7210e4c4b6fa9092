#include "input/entry_walk.h"

#include "input/key_line.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "text/number_item.h"

namespace sagmax {
namespace {

constexpr std::size_t kNumbers = kLargestNumber - kSmallestNumber + 1;

}  // namespace

EntryWalk::EntryWalk(std::optional<int> only) : only_(only), matches_(only ? 1 : kNumbers) {}

std::size_t EntryWalk::slot(int number) const {
  return only_ ? 0 : static_cast<std::size_t>(number - kSmallestNumber);
}

KeyMatch* EntryWalk::matchOf(int number) {
  if (only_ && number != *only_) return nullptr;
  return &matches_[slot(number)];
}

const KeyMatch& EntryWalk::match(int number) const { return matches_[slot(number)]; }

bool EntryWalk::wouldTake(std::string_view text) const {
  const std::optional<int> key = keyLineNumber(text);
  return key && (!only_ || *key == *only_) && !match(*key).exempts(lines_ + 1);
}

void EntryWalk::step(std::string_view text, LineEnd end, EntryVisitor& visitor) {
  ++lines_;
  // The line's place in each entry still open, by the order they began.
  std::array<EntryPlace, kEntryLines> in = open_;
  for (std::size_t i = 0; i != openCount_; ++i)
    in[i].field = matchOf(in[i].number)->fieldOf(lines_);
  WalkedLine line{lines_, text,
                  end,    keyLineNumber(text),
                  false,  std::span<const EntryPlace>(in.data(), openCount_)};
  // A run that picks the key's number takes this line as its key unless it is one of the four
  // after the last line it took so; the run for any other number never compares it with its key.
  KeyMatch* const match = line.key ? matchOf(*line.key) : nullptr;
  line.taken = match != nullptr && match->offer(lines_);
  visitor.visitLine(line);
  // Each open entry has taken one more line; the entry rule says which take the next too.
  std::size_t kept = 0;
  for (std::size_t i = 0; i != openCount_; ++i) {
    if (matchOf(open_[i].number)->exempts(lines_ + 1)) open_[kept++] = open_[i];
  }
  openCount_ = kept;
  // At most three entries stay open from the three lines before, so there is room.
  if (line.taken) open_[openCount_++] = {*line.key, lines_, 0};
}

void EntryWalk::walk(const std::string& fileName, EntryVisitor& visitor, bool hidden) {
  TextLineReader& reader = reader_.emplace(openReadShared(fileName));
  // One line buffer for the whole file, so the walk allocates only while a line is longer than
  // any before it.
  std::string text;
  while (!reader.atEnd()) {
    reader.readLine(text);
    step(text, reader.lastLineEnd(), visitor);
  }
  lastLineEnd_ = reader.lastLineEnd();
  textEnd_ = reader.offset();
  if (hidden) {
    std::uint64_t number = lines_;
    try {
      while (reader.passCtrlZ()) {
        while (!reader.atEnd()) {
          reader.readLine(text);
          visitor.visitHiddenLine(
              {++number, text, reader.lastLineEnd(), keyLineNumber(text), false, {}});
        }
      }
    } catch (const Failure& failure) {
      // What follows a Ctrl-Z is only read to be described; a line there too long to read is
      // nothing a run ever meets. A read the system fails is no such line: the file is not
      // known, and whoever asked must not act on half of it.
      if (failure.cause() != FailureCause::kLineTooLong) throw;
    }
  }
  reader.close();
}

}  // namespace sagmax
