#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/file.h"
#include "platform/system_error_win32.h"
#include "support/scratch_dir.h"

namespace sagmax {
namespace {

std::string readAll(File& file) {
  std::string bytes;
  char buffer[256];
  while (const std::size_t got = file.read(buffer, sizeof buffer)) bytes.append(buffer, got);
  return bytes;
}

std::string upperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string backslashed(std::string text) {
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

// The failure an action throws, as its cause line says it.
template <typename Action>
std::string causeOf(Action action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "no failure";
}

class Win32FileTest : public ::testing::Test {
 protected:
  ScratchDir dir_;
  const std::string header_ = dir_.write("sagmax.nfo", "!|header\r\n");
};

// Windows names one file in many ways; the guards against writing over the program's own files
// must see through all of them. The C runtime's stat gives every file inode 0, so a check by
// stat would call any two files on a drive the same.
TEST_F(Win32FileTest, SameFileSeesThroughEverySpelling) {
  const std::string other = dir_.write("sagmax.dat", "1:\r\n");
  const std::string folder = dir_.path().string();
  struct Case {
    std::string name;
    std::string spelling;
    bool same;
  };
  const std::vector<Case> cases{
      {"the name itself", header_, true},
      {"other letter case", upperCase(header_), true},
      {"backslashes", backslashed(header_), true},
      {"forward slashes", folder + "/sagmax.nfo", true},
      {"a dot folder", folder + "\\.\\SAGMAX.NFO", true},
      {"another file", other, false},
      {"a missing file", folder + "\\ripscrn.dat", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sameFile(identifyPath(c.spelling), identifyPath(header_)), c.same);
    EXPECT_EQ(sameFile(identifyPath(header_), identifyPath(c.spelling)), c.same);
  }
}

TEST_F(Win32FileTest, OpensOnlyRegularFilesForReading) {
  const std::string folder = dir_.file("screens");
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  for (const std::string& name : {folder, std::string("NUL")}) {
    SCOPED_TRACE(name);
    const std::string cause = quoted(name) + " is not a regular file";
    EXPECT_EQ(causeOf([&] { openRead(name); }), cause);
    EXPECT_EQ(causeOf([&] { openReadShared(name); }), cause);
    EXPECT_EQ(causeOf([&] { openReadWrite(name); }), cause);
  }
  EXPECT_EQ(GetFileAttributesA(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

TEST_F(Win32FileTest, TellsWhatIsNoOrdinaryFileAtAName) {
  const std::string folder = dir_.file("ripscrn.dat");
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  EXPECT_TRUE(isLinkOrSpecial(identifyPath(folder)));
  EXPECT_TRUE(isLinkOrSpecial(identifyPath("NUL")));
  EXPECT_FALSE(isLinkOrSpecial(identifyPath(header_)));
  EXPECT_FALSE(isLinkOrSpecial(identifyPath(dir_.file("missing.dat"))));
}

TEST_F(Win32FileTest, CausesGiveTheSystemsReasonOnOneLine) {
  const std::string missing = dir_.file("sagmax.cfg");
  const std::string cause = causeOf([&] { openRead(missing); });
  EXPECT_EQ(cause, "cannot open " + quoted(missing) + ": " + systemMessage(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(cause.find_first_of("\r\n"), std::string::npos) << cause;
  EXPECT_NE(cause.back(), ' ');
  EXPECT_EQ(systemMessage(0xDEADu), "error 57005");
}

TEST_F(Win32FileTest, ScreensMayGoToTheNulDevice) {
  File screen = create("NUL");
  screen.write("a screen nobody reads\r\n", 23);
  screen.close();
  // A pipe with no server fails at once rather than waiting for one.
  EXPECT_NE(causeOf([] { create("\\\\.\\pipe\\sagmax-test-nobody-listens"); }), "no failure");
}

// Deny-none sharing: while the entry file is read, the sysop's editor may save it and even
// delete it.
TEST_F(Win32FileTest, TheEntryFileStaysOpenToOthers) {
  const std::string entries = dir_.write("sagmax.dat", "1:\r\nold\r\n");
  File reading = openReadShared(entries);
  File saving = create(entries);
  saving.write("1:\r\nnew\r\n", 9);
  saving.close();
  EXPECT_EQ(readAll(reading), "1:\r\nnew\r\n");
  remove(entries);
  reading.close();
  EXPECT_EQ(GetFileAttributesA(entries.c_str()), INVALID_FILE_ATTRIBUTES);
}

// The lock keeps out a second run's lock, but not anyone's reading: the run itself reads the
// header it holds locked when it joins the RIP screen.
TEST_F(Win32FileTest, OneLockAtATimeAndReadingGoesOn) {
  File first = openReadWrite(header_);
  File second = openReadWrite(header_);
  ASSERT_TRUE(first.tryLock());
  EXPECT_FALSE(second.tryLock());
  File reader = openRead(header_);
  EXPECT_EQ(readAll(reader), "!|header\r\n");
  reader.close();
  // Closing another File on the same file leaves the lock where it is.
  EXPECT_FALSE(second.tryLock());
  first.close();
  EXPECT_TRUE(second.tryLock());
}

TEST_F(Win32FileTest, CreateOwnEmptiesOnlyAnOrdinaryFile) {
  const std::string body = dir_.write("ripscrn.dat", "an older, longer body\r\n");
  File own = createOwn(body);
  own.write("new\r\n", 5);
  own.close();
  File reader = openRead(body);
  EXPECT_EQ(readAll(reader), "new\r\n");
  reader.close();

  const std::string folder = dir_.file("ripscrn.dir");
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  EXPECT_EQ(causeOf([&] { createOwn(folder); }), quoted(folder) + " is not a regular file");
}

// A caller's program that holds a screen open decides whether a run may replace it: only one
// that lets others write and delete it lets the run in; the read-only mark keeps it out too.
TEST_F(Win32FileTest, TryOpenForWritingFailsWhereAReplacementWould) {
  const std::string screen = dir_.write("sagmono.asc", "yesterday\r\n");
  struct Case {
    const char* holder;
    DWORD share;
    bool refused;
  };
  const Case cases[] = {
      {"nobody", 0, false},
      {"a reader that shares reading only", FILE_SHARE_READ, true},
      {"a reader that shares reading and writing", FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {"a reader that shares everything", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holder);
    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.share != 0) {
      held = ::CreateFileA(screen.c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
    }
    const std::string cause = causeOf([&] { tryOpenForWriting(screen); });
    if (held != INVALID_HANDLE_VALUE) ::CloseHandle(held);
    if (c.refused) {
      EXPECT_EQ(cause.rfind("cannot open " + quoted(screen) + ": ", 0), 0u) << cause;
    } else {
      EXPECT_EQ(cause, "no failure");
    }
    File unchanged = openRead(screen);
    EXPECT_EQ(readAll(unchanged), "yesterday\r\n");
  }
  ASSERT_TRUE(::SetFileAttributesA(screen.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(causeOf([&] { tryOpenForWriting(screen); }),
            "cannot open " + quoted(screen) + ": " + systemMessage(ERROR_ACCESS_DENIED));
  ::SetFileAttributesA(screen.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace sagmax
