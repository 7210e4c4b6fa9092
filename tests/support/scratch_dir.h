#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sagmax {

// A fresh directory under the system's temporary directory, removed with everything in it when
// the test ends; tests write their fixture files here.
class ScratchDir {
 public:
  ScratchDir() {
    // A random name, made only if no other test has it: the same on every system.
    std::random_device seed;
    std::mt19937_64 names(seed());
    const std::filesystem::path top = std::filesystem::temp_directory_path();
    for (int tries = 0; tries < 100; ++tries) {
      path_ = top / ("sagmax-test-" + std::to_string(names()));
      if (std::filesystem::create_directory(path_)) return;
    }
    throw std::runtime_error("cannot make a scratch directory in " + top.string());
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir() {
    std::error_code ignored;
    // A test may have closed the directory to new files; open it again so it can go.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }

  // The directory itself.
  const std::filesystem::path& path() const { return path_; }

  // The full name of a file in the directory.
  std::string file(std::string_view name) const { return (path_ / name).string(); }

  // Writes bytes, unchanged, into a file in the directory and returns its full name.
  std::string write(std::string_view name, std::string_view bytes) const {
    const std::string fullName = file(name);
    std::ofstream out(fullName, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write fixture " + fullName);
    return fullName;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace sagmax
