#include "platform/file_replacement.h"

#include <random>

#include "platform/path.h"

namespace sagmax {

std::string replacementCandidate(const std::string& target) {
  // Lower case only: Windows takes two names that differ in case for one.
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  constexpr std::size_t kRandomLetters = 8;
  std::random_device random;
  std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
  std::string name = target.substr(0, target.size() - lastNameOf(target).size());
  for (std::size_t i = 0; i < kRandomLetters; ++i) name += kLetters[letter(random)];
  return name + kReplacementSuffix;
}

// Making, renaming and removing the temporary file are each system's own; writing it is not.

void FileReplacement::write(std::string_view bytes) { file_.write(bytes.data(), bytes.size()); }

void FileReplacement::finish() {
  if (durability_ == Durability::kOnDisk) file_.syncToDisk();
  file_.close();
}

}  // namespace sagmax
