#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

namespace sagmax {

// A file's new contents, written beside it and put in its place in one step: until commit()
// the old file is untouched, and after it the new one is whole (on the disk too, unless asked
// otherwise). A name that is a link keeps its link: the file it leads to is the one replaced.
// The new file gets the old one's permissions and, where the system lets this user give
// them, its owner and group.
class FileReplacement {
 public:
  // Whether finish() and commit() wait until the file and the rename are on the disk. A file
  // made anew on every run (a screen) needs no such wait: a power cut leaves the old one or
  // the new one, and the next run writes it again.
  enum class Durability { kOnDisk, kInCache };

  // Starts the replacement of name, which need not exist yet. The new contents go to a
  // temporary file of a short random name, made anew in the folder of the file name leads to:
  // nothing that stands there already is ever written or taken for the program's own.
  explicit FileReplacement(const std::string& name, Durability durability = Durability::kOnDisk);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // Removes the temporary file when commit() was not reached, so a failure leaves nothing.
  ~FileReplacement();

  // Appends bytes to the new contents.
  void write(std::string_view bytes);
  // Closes the temporary file, once its contents are on the disk when so asked; the old file
  // is still as it was.
  void finish();
  // Renames the finished temporary file over the old one. It waits for nothing and sees no
  // break key, so two replacements finished first are committed one right after the other.
  void commit();

  // The temporary file's name, for tests.
  const std::string& temporaryName() const { return temporaryName_; }
  // The file that commit() replaces: name itself, or the file its links lead to.
  const std::string& target() const { return target_; }

 private:
  Durability durability_;
  std::string target_;
  std::string temporaryName_;
  File file_;
  bool committed_ = false;
};

// The file that replacing name replaces, in whose folder the new contents are made: name
// itself, or the file its links lead to (for a link that leads nowhere, the file writing
// through it would make). Fails where a link cannot be followed.
std::string replacedFileOf(const std::string& name);

// How every temporary file's name ends: it is a few random letters and digits with this added
// ("k3x9q0ab.sagmax-tmp"), as short for a long name as for a short one, so any name that can be
// written can be replaced.
inline constexpr char kReplacementSuffix[] = ".sagmax-tmp";

// A new candidate for the temporary file beside target: target's folder as written, then a
// random name ending in kReplacementSuffix. Each system makes it exclusively, and draws another
// when the name is taken.
std::string replacementCandidate(const std::string& target);

}  // namespace sagmax
