#include "platform/file_replacement.h"

namespace sagmax {

// Making, renaming and removing the temporary file are each system's own; writing it is not.

void FileReplacement::write(std::string_view bytes) { file_.write(bytes.data(), bytes.size()); }

void FileReplacement::finish() {
  if (durability_ == Durability::kOnDisk) file_.syncToDisk();
  file_.close();
}

}  // namespace sagmax
