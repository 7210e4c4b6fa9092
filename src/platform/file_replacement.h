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

  // True once commit() has renamed the new file into place, also when it then failed to
  // write the folder to the disk: from then on name shows the new contents.
  bool committed() const { return committed_; }

  // Where a rename can fail onto a file that is there (on Windows, one another program holds
  // open), keeps a copy of the old file beside it under a staged name, so that rollBack() can
  // undo commit() should a later replacement of the same set fail; the copy goes with this
  // object. Elsewhere it does nothing: a rename of a whole file there does not fail so.
  void keepOld();
  // True once keepOld() has made ready what rollBack() needs.
  bool keepsOld() const { return keepsOld_; }
  // Undoes commit(): the kept copy goes back in the target's place, or the new file goes when
  // there was no old one. False when it could not, or nothing was kept.
  bool rollBack();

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
  bool keepsOld_ = false;
  // The copy keepOld() made; empty when there was no old file.
  std::string keptName_;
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
