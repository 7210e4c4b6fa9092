#pragma once

// Shared by the screen writer tests: a scratch directory, whole-file reading and writing, a
// byte comparison that names the first differing offset, and the entries behind the golden
// files in tests/data/screens.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "input/entry.h"
#include "support/scratch_dir.h"

namespace sagmax::screen_test {

using sagmax::ScratchDir;

// The whole content of a file; an empty string when it cannot be read.
inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates or replaces a file with exactly these bytes.
inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// The path of a golden file in tests/data/screens.
inline std::string goldenPath(const std::string& name) {
  return std::string(SAGMAX_TEST_DATA) + "/screens/" + name;
}

// Succeeds when got holds exactly the bytes of want; otherwise names the first differing offset
// and shows the bytes there.
inline ::testing::AssertionResult sameBytes(const std::string& want, const std::string& got) {
  if (want == got) return ::testing::AssertionSuccess();
  std::size_t offset = 0;
  while (offset < want.size() && offset < got.size() && want[offset] == got[offset]) ++offset;
  auto byteAt = [offset](const std::string& bytes) {
    if (offset >= bytes.size()) return std::string("end of data");
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(bytes[offset]));
    return std::string(hex);
  };
  return ::testing::AssertionFailure()
         << "first difference at offset " << offset << " (line "
         << 1 + std::count(want.begin(), want.begin() + static_cast<std::ptrdiff_t>(offset), '\n')
         << "): want " << byteAt(want) << ", got " << byteAt(got) << "; want " << want.size()
         << " bytes, got " << got.size();
}

// The lines of a screen file, split at CR LF; the text after the last CR LF is dropped, so a
// file that ends with CR LF gives exactly its lines.
inline std::vector<std::string> splitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  return lines;
}

// An entry as most runs see it, with a code-page-437 byte (82, e acute) that must pass unchanged.
inline const Entry kOrdinaryEntry{"A patient sysop keeps the lines open all night,",
                                  "and the callers come back in the morning.",
                                  "Every message deserves an answer.", "Ren\x82 of Node 7"};
// Text lines of 60 characters that the fields cut, leading spaces, no attribution.
inline const Entry kLongFieldsEntry{"012345678901234567890123456789012345678901234567890123456789",
                                    "    four leading spaces move this line right",
                                    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ01234567",
                                    ""};
// What the lookup gives when no entry matched.
inline const Entry kEmptyEntry{};
// The ordinary texts with an attribution longer than its 23-character field.
inline const Entry kLongAttributionEntry{kOrdinaryEntry.lines[0], kOrdinaryEntry.lines[1],
                                         kOrdinaryEntry.lines[2],
                                         "Anonymous Caller From Node Twelve"};

inline const std::string kBoardName = "Harbour Light BBS";

// One golden screen: its file name without extension and the inputs it was made from.
struct GoldenCase {
  std::string name;
  std::string systemName;
  Entry entry;
};

// The golden cases every screen has; the MONO and ANSI screens add the two below.
inline const std::vector<GoldenCase> kEntryGoldenCases{
    {"ordinary", kBoardName, kOrdinaryEntry},
    {"long_fields", kBoardName, kLongFieldsEntry},
    {"empty_entry", kBoardName, kEmptyEntry},
};

// Cases where the system name changes the screens' length.
inline const std::vector<GoldenCase> kNameGoldenCases{
    {"long_name",
     "The Very Long Name Of A Board The Very Long Name Of A Board The Very Long Name Of A Board "
     "The Very Long Name Of A Board The Very Long Name Of A Board ",
     kLongAttributionEntry},
    {"empty_name", "", kOrdinaryEntry},
};

}  // namespace sagmax::screen_test
