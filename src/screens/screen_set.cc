#include "screens/screen_set.h"

#include <algorithm>
#include <memory>

#include "platform/ending_signals_held.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "platform/file_replacement.h"
#include "platform/path.h"

namespace sagmax {
namespace {

// "the MONO screen 'sagmono.asc' and the ANSI screen 'sagans.ans'"
std::string listOf(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace

bool takesEveryScreen(const FileIdentity& identity) {
  // There is no file to replace.
  return identity.exists() && !identity.regular && !identity.folder;
}

namespace {

// Undoes the first count replacements, last first; true when each was put back, so that the
// set is as it was. False where the old screens were not kept aside.
bool putBack(const std::vector<std::unique_ptr<FileReplacement>>& replacements, std::size_t count) {
  bool all = replacements[count]->keepsOld();
  for (std::size_t i = count; all && i-- > 0;) all = replacements[i]->rollBack();
  return all;
}

}  // namespace

bool writtenInPlace(const FileIdentity& identity) {
  return takesEveryScreen(identity) || (identity.regular && identity.hardLinks > 1);
}

std::optional<Failure> stagingFailure(const std::string& path, const FileIdentity& identity) {
  const std::string what = "cannot open " + quoted(path);
  // A folder on the way that is missing, say: nothing could be made there.
  if (!identity.known()) return Failure(what, identity.reason);
  // A device is not opened before its turn.
  if (takesEveryScreen(identity)) return std::nullopt;
  try {
    // A rename would replace a file that this user may not write; so the screen is opened for
    // writing first, as writing it in place would.
    if (identity.exists()) tryOpenForWriting(path);
    if (writtenInPlace(identity)) return std::nullopt;
    const std::string folder = directoryOf(replacedFileOf(path));
    if (!inspectPath(folder).writable) {
      return Failure(what, "the folder " + quoted(folder) + " is not writable");
    }
  } catch (const Failure& failure) {
    return failure;
  }
  return std::nullopt;
}

void ScreenSet::add(const std::string& what, const std::string& path, std::string_view contents) {
  const FileIdentity identity = identifyPath(path);
  if (std::optional<Failure> failure = stagingFailure(path, identity)) throw *failure;
  // A device may take every screen, one after another, as it always has; a file shows the
  // last one only, and two replacements of one file would share one temporary file.
  std::string name = path;
  if (!takesEveryScreen(identity)) {
    // The file keeps the name that the first screen of it gave (Windows stores a new file by
    // the letter case it is made with).
    const auto earlier = std::find_if(screens_.begin(), screens_.end(), [&](const Screen& screen) {
      return sameFile(screen.identity, identity);
    });
    if (earlier != screens_.end()) {
      name = earlier->path;
      screens_.erase(earlier);
    }
  }
  screens_.push_back({what, name, identity, std::string(contents)});
}

void ScreenSet::putInPlace() {
  std::vector<std::string> changed;
  const auto done = [&](const Screen& screen) {
    // Nobody reads the null device: it is no change worth naming.
    if (!screen.identity.nullDevice)
      changed.push_back("the " + screen.what + " " + quoted(screen.path));
  };
  const auto writeInPlace = [&](const Screen& screen) {
    File file = create(screen.path);
    try {
      file.write(screen.contents.data(), screen.contents.size());
      file.close();
    } catch (const Failure& failure) {
      // Opening emptied the file, which the write or its close left unfinished: a device takes
      // what it takes, but a file with other names shows that under each of them.
      if (takesEveryScreen(screen.identity)) throw;
      throw Failure(std::string(failure.what()) + "; the " + screen.what + " " +
                    quoted(screen.path) + " may be damaged");
    }
    done(screen);
  };
  try {
    // A device may wait (a printer, a pipe), so it is written before the signals are held.
    for (const Screen& screen : screens_) {
      if (takesEveryScreen(screen.identity)) writeInPlace(screen);
    }
    // From the first temporary file to the last rename nothing waits on anything outside the
    // program, so a signal to end it can wait that long: it never leaves a temporary file
    // behind, nor some screens renamed and others not.
    EndingSignalsHeld held;
    std::vector<std::unique_ptr<FileReplacement>> replacements;
    for (const Screen& screen : screens_) {
      if (writtenInPlace(screen.identity)) continue;
      // The temporary file is the program's business; a cause names the screen.
      try {
        replacements.push_back(
            std::make_unique<FileReplacement>(screen.path, FileReplacement::Durability::kInCache));
      } catch (const Failure& failure) {
        // A cause of the program's own has no reason apart from its text.
        throw Failure("cannot open " + quoted(screen.path),
                      failure.reason().empty() ? failure.whatFailed() : failure.reason());
      }
      try {
        replacements.back()->write(screen.contents);
        replacements.back()->finish();
      } catch (const Failure& failure) {
        throw Failure("cannot write " + quoted(screen.path), failure.reason());
      }
      // Where a rename can fail onto a screen that is there, the old screen is kept aside, so
      // that the screens renamed before a rename that fails can be put back.
      try {
        replacements.back()->keepOld();
      } catch (const Failure& failure) {
        throw Failure("cannot read " + quoted(screen.path), failure.reason());
      }
    }
    // A file with other names is written where it stands only once every new file is whole,
    // so that a screen which cannot be made leaves it as it was too.
    for (const Screen& screen : screens_) {
      if (writtenInPlace(screen.identity) && !takesEveryScreen(screen.identity))
        writeInPlace(screen);
    }
    std::size_t next = 0;
    for (const Screen& screen : screens_) {
      if (writtenInPlace(screen.identity)) continue;
      FileReplacement& replacement = *replacements[next];
      try {
        replacement.commit();
      } catch (const Failure& failure) {
        if (!putBack(replacements, next)) throw;
        // The screens renamed before are as they were, and so off the list of changes.
        changed.resize(changed.size() - next);
        throw Failure("cannot replace the " + screen.what + " " + quoted(screen.path),
                      failure.reason());
      }
      ++next;
      done(screen);
    }
    held.release();
  } catch (const Failure& failure) {
    if (changed.empty()) throw;
    throw Failure(std::string(failure.what()) + "; " + listOf(changed) +
                  (changed.size() == 1 ? " shows" : " show") + " the new maxim already");
  }
}

}  // namespace sagmax
