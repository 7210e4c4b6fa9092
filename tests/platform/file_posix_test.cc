#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/break_signal.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "support/scratch_dir.h"

namespace sagmax {
namespace {

using namespace std::chrono_literals;

// The cause a failing call gives, or "no failure".
std::string causeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "no failure";
}

std::string contentsOf(const std::string& name) {
  File file = openRead(name);
  std::string bytes;
  char buffer[256];
  while (const std::size_t got = file.read(buffer, sizeof buffer)) bytes.append(buffer, got);
  return bytes;
}

struct NotRegular {
  const char* kind;
  std::function<void(const std::string&)> make;
};

const NotRegular kNotRegular[] = {
    {"named pipe", [](const std::string& name) { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }},
    {"directory", [](const std::string& name) { std::filesystem::create_directory(name); }},
    {"link to a character device",
     [](const std::string& name) { std::filesystem::create_symlink("/dev/null", name); }},
};

TEST(RegularFileRule, EveryReadingOpenRefusesAnythingButARegularFileAtOnce) {
  const std::pair<const char*, File (*)(const std::string&)> opens[] = {
      {"openRead", openRead},
      {"openReadShared", openReadShared},
      {"openReadWrite", openReadWrite},
  };
  for (const NotRegular& kind : kNotRegular) {
    ScratchDir dir;
    const std::string name = dir.file("sagmax.dat");
    kind.make(name);
    for (const auto& [openName, open] : opens) {
      SCOPED_TRACE(std::string(openName) + " on a " + kind.kind);
      // A named pipe with no writer would keep an open that waits for ever. (The binding is
      // copied into the lambda: clang before 16 cannot capture a structured binding.)
      EXPECT_EQ(causeOf([&, open = open] { open(name); }), "'" + name + "' is not a regular file");
    }
  }
}

TEST(RegularFileRule, OpenReadWriteStillCreatesAMissingFileEmpty) {
  ScratchDir dir;
  const std::string name = dir.file("sagmax.nfo");
  File file = openReadWrite(name);
  EXPECT_EQ(file.length(), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(name));
}

TEST(Create, ANamedPipeWithNoReaderFailsAtOnce) {
  ScratchDir dir;
  const std::string name = dir.file("pipe.asc");
  ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
  EXPECT_EQ(causeOf([&] { create(name); }),
            "cannot open '" + name + "': named pipe with no reader");
}

TEST(Create, ACharacterDeviceTakesAScreen) {
  File screen = create("/dev/null");
  screen.write("screen\r\n", 8);
  screen.close();
}

TEST(CreateOwn, RefusesALinkOrAnythingButARegularFileAndLeavesItAlone) {
  ScratchDir elsewhere;
  const std::string target = elsewhere.write("target", "not ours\r\n");
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    std::string cause;  // after the quoted name
  };
  const Case cases[] = {
      {"link to a file", [&](const std::string& n) { std::filesystem::create_symlink(target, n); },
       "cannot open '#': it is a symbolic link"},
      {"link that leads nowhere",
       [&](const std::string& n) { std::filesystem::create_symlink(elsewhere.file("none"), n); },
       "cannot open '#': it is a symbolic link"},
      {"named pipe", kNotRegular[0].make, "'#' is not a regular file"},
      {"directory", kNotRegular[1].make, "'#' is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const std::string name = dir.file("ripscrn.dat");
    c.make(name);
    std::string cause = c.cause;
    cause.replace(cause.find('#'), 1, name);
    EXPECT_EQ(causeOf([&] { createOwn(name); }), cause);
    EXPECT_EQ(contentsOf(target), "not ours\r\n");
    EXPECT_FALSE(std::filesystem::exists(elsewhere.file("none")));
  }
}

TEST(CreateOwn, EmptiesAnOldFileOfItsOwn) {
  ScratchDir dir;
  const std::string name = dir.write("ripscrn.dat", "an older and longer body\r\n");
  File body = createOwn(name);
  body.write("new\r\n", 5);
  body.close();
  EXPECT_EQ(contentsOf(name), "new\r\n");
}

// Emptying a file marks it as changed even when it held nothing, so a file left alone keeps the
// time it was last changed.
TEST(CreateOwn, LeavesAnEmptyFileAsItIs) {
  ScratchDir dir;
  const std::string name = dir.write("ripscrn.dat", "");
  const timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), long_ago, 0), 0);
  createOwn(name).close();
  struct stat status {};
  ASSERT_EQ(::stat(name.c_str(), &status), 0);
  EXPECT_EQ(status.st_size, 0);
  EXPECT_EQ(status.st_mtim.tv_sec, 1000000000);
}

// The root folders of two filesystems often share an inode number (1 for /proc and /sys on
// Linux), so only the device tells them apart.
TEST(SameFile, FilesWithOneInodeNumberOnTwoDevicesAreTwoFiles) {
  struct stat proc {};
  struct stat sys {};
  if (::stat("/proc", &proc) != 0 || ::stat("/sys", &sys) != 0 || proc.st_ino != sys.st_ino ||
      proc.st_dev == sys.st_dev) {
    GTEST_SKIP() << "/proc and /sys do not share an inode number here";
  }
  EXPECT_FALSE(sameFile(identifyPath("/proc"), identifyPath("/sys")));
  EXPECT_TRUE(sameFile(identifyPath("/proc"), identifyPath("/proc/.")));
}

TEST(TryLock, OneHolderAtATimeUntilItsFileIsClosed) {
  ScratchDir dir;
  const std::string name = dir.write("sagmax.nfo", "header");
  File holder = openReadWrite(name);
  ASSERT_TRUE(holder.tryLock());
  File other = openReadWrite(name);
  EXPECT_FALSE(other.tryLock());
  // Closing another file open on the same file, as the header check does, keeps the lock.
  openRead(name).close();
  EXPECT_FALSE(other.tryLock());
  holder.close();
  EXPECT_TRUE(other.tryLock());
}

// Sends SIGINT to the thread that made it, again and again, until it is destroyed: however
// late the thread enters its blocking call, a signal then interrupts it.
class BreakKeyHeldDown {
 public:
  BreakKeyHeldDown()
      : target_(::pthread_self()), sender_([this] {
          while (!done_) {
            ::pthread_kill(target_, SIGINT);
            std::this_thread::sleep_for(20ms);
          }
        }) {}
  ~BreakKeyHeldDown() {
    done_ = true;
    sender_.join();
    resetBreak();
  }

 private:
  pthread_t target_;
  std::atomic<bool> done_{false};
  std::thread sender_;
};

class InterruptedCall : public ::testing::Test {
 protected:
  void SetUp() override {
    installBreakHandler();
    resetBreak();
    ASSERT_EQ(::pipe(ends_), 0);
  }
  void TearDown() override {
    if (ends_[0] >= 0) ::close(ends_[0]);
    if (ends_[1] >= 0) ::close(ends_[1]);
  }
  File take(int& end) { return File(std::exchange(end, -1), "pipe"); }

  int ends_[2] = {-1, -1};
};

TEST_F(InterruptedCall, TheBreakKeyEndsAReadThatWaits) {
  File reader = take(ends_[0]);
  char byte;
  BreakKeyHeldDown key;
  EXPECT_THROW(reader.read(&byte, 1), BreakRequested);
}

TEST_F(InterruptedCall, TheBreakKeyEndsAWriteThatWaits) {
  // A pipe that no one empties, filled to the brim, so the next write has to wait.
  ASSERT_EQ(::fcntl(ends_[1], F_SETFL, O_NONBLOCK), 0);
  const std::string block(4096, 'x');
  while (::write(ends_[1], block.data(), block.size()) > 0) {
  }
  ASSERT_EQ(::fcntl(ends_[1], F_SETFL, 0), 0);
  File writer = take(ends_[1]);
  BreakKeyHeldDown key;
  EXPECT_THROW(writer.write(block.data(), block.size()), BreakRequested);
}

extern "C" void ignoreSignal(int) {}

TEST_F(InterruptedCall, AnyOtherSignalOnlyRetriesTheCall) {
  struct sigaction action {};
  struct sigaction old {};
  action.sa_handler = ignoreSignal;
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(::sigaction(SIGUSR1, &action, &old), 0);
  File reader = take(ends_[0]);
  const pthread_t target = ::pthread_self();
  std::thread writer([&] {
    for (int i = 0; i < 5; ++i) {
      std::this_thread::sleep_for(20ms);
      ::pthread_kill(target, SIGUSR1);
    }
    EXPECT_EQ(::write(ends_[1], "k", 1), 1);
  });
  char byte = 0;
  EXPECT_EQ(reader.read(&byte, 1), 1u);
  EXPECT_EQ(byte, 'k');
  writer.join();
  ::sigaction(SIGUSR1, &old, nullptr);
}

}  // namespace
}  // namespace sagmax
