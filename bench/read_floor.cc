// The read floor: what reading an entry file costs before any scan. It reads the file as the
// lookup's quick scan does, in windows of the same size that land at the same offset in a page
// of memory, and runs one memchr over every byte of each window, so a run of sagmax can be set
// against the least work any scan of the file does.
//
//   read_floor FILE
//
// Prints the number of NUL bytes found, which keeps the search from being optimised away.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "input/quick_scan.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: read_floor FILE\n");
    return 2;
  }
  const int descriptor = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    std::fprintf(stderr, "read_floor: cannot open %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  constexpr std::size_t kPageSize = 4096;
  // Left unset, as the scan's window is (new char[]: libc++ before 16 has no
  // make_unique_for_overwrite).
  const std::unique_ptr<char[]> buffer(new char[kPageSize + sagmax::kQuickScanWindow]);
  // Every read is a whole window, so the file offset read from stays on a page boundary.
  char* const window = buffer.get() + (kPageSize + sagmax::kReadSkew -
                                       reinterpret_cast<std::uintptr_t>(buffer.get()) % kPageSize) %
                                          kPageSize;
  unsigned long long nuls = 0;
  for (;;) {
    const ssize_t got = ::read(descriptor, window, sagmax::kQuickScanWindow);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      std::fprintf(stderr, "read_floor: cannot read %s: %s\n", argv[1], std::strerror(errno));
      return 1;
    }
    if (got == 0) break;
    // An entry file holds no NUL, so each search runs over the whole window.
    const char* at = window;
    const char* const end = at + got;
    while (const void* nul = std::memchr(at, '\0', static_cast<std::size_t>(end - at))) {
      ++nuls;
      at = static_cast<const char*>(nul) + 1;
    }
  }
  ::close(descriptor);
  std::printf("%llu\n", nuls);
  return 0;
}
