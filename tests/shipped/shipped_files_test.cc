// Checks of the files that ship in data/: the RIP header, the entry file and the configuration.
// They are read here with plain streams so that a fault in them shows up on its own, not through
// the program's readers.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rip_lint.h"

namespace sagmax {
namespace {

std::string shippedPath(const std::string& name) {
  return std::string(SAGMAX_SHIPPED_DATA) + "/" + name;
}

std::string readBytes(const std::string& name) {
  std::ifstream in(shippedPath(name), std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string joinProblems(const std::vector<std::string>& problems) {
  std::string all;
  for (const std::string& problem : problems) all += "\n  " + problem;
  return all;
}

// Splits a DOS text file into its lines, noting any byte that is not printable ASCII and any line
// end that is not CR LF: an LF-only file would read as one long line in the program.
std::vector<std::string> splitCrLfLines(std::string_view bytes,
                                        std::vector<std::string>& problems) {
  std::vector<std::string> lines;
  std::string current;
  int lineNumber = 1;  // Counted by LF, so that an LF-only file still names its lines.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      lines.push_back(current);
      current.clear();
      ++i;
      ++lineNumber;
    } else if (c == '\r') {
      problems.push_back(where + "CR without LF");
    } else if (c == '\n') {
      problems.push_back(where + "LF without CR");
      ++lineNumber;
    } else if (c < 0x20 || c > 0x7E) {
      problems.push_back(where + "byte " + std::to_string(c) + " is not printable ASCII");
    } else {
      current += static_cast<char>(c);
    }
  }
  if (!current.empty()) problems.push_back("the last line has no CR LF");
  return lines;
}

std::string_view trimSpaces(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// True for what the program could take as an entry key once trimmed: digits, maybe a minus sign,
// and a colon.
bool looksLikeKey(std::string_view trimmed) {
  if (trimmed.size() < 2 || trimmed.back() != ':') return false;
  std::string_view digits = trimmed.substr(0, trimmed.size() - 1);
  if (digits.front() == '-') digits.remove_prefix(1);
  return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// ---------------------------------------------------------------------------------------------
// The linter itself, shown to accept a good scene and to catch each kind of fault.

std::string scene(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

TEST(RipLint, ReadsMegaNums) {
  struct Case {
    std::string_view digits;
    std::optional<int> want;
  };
  const Case cases[] = {
      {"00", 0},
      {"09", 9},
      {"0A", 10},
      {"0Z", 35},
      {"10", 36},
      {"1W", 68},
      {"9P", 349},
      {"HR", 639},
      {"ZZ", 1295},
      {"0a", std::nullopt},
      {"-1", std::nullopt},
      {" 1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rip_lint::megaNum(c.digits), c.want) << "digits '" << c.digits << "'";
  }
}

TEST(RipLint, AcceptsAWellFormedScene) {
  // Every command letter we draw with, an escaped bar, backslash and bang in a text, and a polygon
  // continued onto a second line.
  const std::string good = scene({
      "!|*|v0000HR9P|w0000270O12|Y00000100",
      "!|S0101|B0000HR9P|c0E|=00000003|R0A0AHH9F",
      "!|c0F|@1E1EA heading \\| with a bar\\\\ and a bang\\!",
      "!|L00009P9P|C1E1E0A|S010E|p03000A0A0A\\",
      "0A00|P0300000A000A0A",
      "!|e|#|#|#",
  });
  rip_lint::Report report = rip_lint::lint(good);
  EXPECT_TRUE(report.problems.empty()) << joinProblems(report.problems);
  EXPECT_EQ(report.commands, "*vwYSBc=Rc@LCSpPe###");
  ASSERT_EQ(report.texts.size(), 1u);
  EXPECT_EQ(report.texts[0], "A heading | with a bar\\ and a bang!");
  ASSERT_EQ(report.textWindows.size(), 1u);
  EXPECT_EQ(report.textWindows[0].x1, 79);
  EXPECT_EQ(report.textWindows[0].y1, 24);
}

TEST(RipLint, CatchesFaults) {
  struct Case {
    std::string_view name;
    std::string file;
    std::string_view want;
  };
  const std::string tooLong = "!|*|@0000" + std::string(71, 'a');  // 80 characters.
  const Case cases[] = {
      {"lower-case MegaNum", scene({"!|*|R0a0AHH9F", "!|#|#|#"}), "'0a' is not a MegaNum"},
      {"x past 639", scene({"!|*|L0000HS00", "!|#|#|#"}), "'HS' = 640 is outside 0..639"},
      {"y past 349", scene({"!|*|B00000A9Q", "!|#|#|#"}), "'9Q' = 350 is outside 0..349"},
      {"colour past 0F", scene({"!|*|c0G", "!|#|#|#"}), "'0G' = 16 is outside 0..15"},
      {"unknown command", scene({"!|*|K0000", "!|#|#|#"}), "unknown command 'K'"},
      {"level-1 command", scene({"!|*|1K", "!|#|#|#"}), "level-1 command"},
      {"argument cut short", scene({"!|*|c0", "!|#|#|#"}), "colour is missing or too short"},
      {"argument too long", scene({"!|*|c0F0", "!|#|#|#"}), "extra characters '0'"},
      {"text window below row 24 in the 8x14 font", scene({"!|*|w0000270P02", "!|#|#|#"}),
       "past column 79 or row 24 of size 2"},
      {"polygon short of its points", scene({"!|*|p03000A0A0A", "!|#|#|#"}),
       "x is missing or too short"},
      {"bad escape in a text", scene({"!|*|@0000a\\qb", "!|#|#|#"}), "bad escape in text"},
      {"line of 80 characters", scene({tooLong, "!|#|#|#"}), "80 characters, longer than 79"},
      {"LF-only line ends", "!|*\n!|#|#|#\n", "LF without CR"},
      {"Ctrl-Z after the scene", scene({"!|*", "!|#|#|#"}) + "\x1A", "Ctrl-Z"},
      {"plain text in the header", scene({"!|*", "hello", "!|#|#|#"}), "not a RIP command line"},
      {"no no-more command", scene({"!|*|c0F"}), "does not end with |#|#|#"},
      {"drawing after the no-more command", scene({"!|*|#|#|#", "!|c0F", "!|#|#|#"}),
       "command after the no-more command"},
      {"continuation off the end", scene({"!|*|#|#|#\\"}), "continues past the end"},
  };
  for (const Case& c : cases) {
    rip_lint::Report report = rip_lint::lint(c.file);
    bool found = false;
    for (const std::string& problem : report.problems) {
      found = found || problem.find(c.want) != std::string::npos;
    }
    EXPECT_TRUE(found) << c.name << ": wanted a problem with \"" << c.want << "\", got"
                       << joinProblems(report.problems);
  }
}

// ---------------------------------------------------------------------------------------------
// The RIP header.

TEST(ShippedHeader, PassesTheLinter) {
  rip_lint::Report report = rip_lint::lint(readBytes("sagmax.nfo"));
  EXPECT_TRUE(report.problems.empty()) << joinProblems(report.problems);
}

TEST(ShippedHeader, IsTheLengthTheDocumentsGive) {
  // The build takes its expected length from this file, so only a count written down apart
  // from it can notice a changed header: the README's RIP screen size, the causes listed in
  // docs/reliability.md and the end-to-end tests' screen sizes all count on 437 bytes.
  EXPECT_EQ(readBytes("sagmax.nfo").size(), 437u);
}

TEST(ShippedHeader, FramesATextWindowForTheBody) {
  rip_lint::Report report = rip_lint::lint(readBytes("sagmax.nfo"));
  ASSERT_FALSE(report.commands.empty());
  EXPECT_EQ(report.commands.front(), '*') << "the scene must start from a clean screen";

  // The body's lines are up to 55 characters wide and 10 lines long.
  ASSERT_FALSE(report.textWindows.empty());
  const rip_lint::TextWindow& window = report.textWindows.back();
  EXPECT_GE(window.x1 - window.x0 + 1, 56);
  EXPECT_GE(window.y1 - window.y0 + 1, 10);

  // The window sits inside something drawn around it, not loose on the screen.
  const rip_lint::PixelBox pixels = rip_lint::windowPixels(window);
  bool framed = false;
  for (const rip_lint::PixelBox& box : report.boxes) {
    framed = framed ||
             (box.x0 < pixels.x0 && box.y0 < pixels.y0 && box.x1 > pixels.x1 && box.y1 > pixels.y1);
  }
  EXPECT_TRUE(framed) << "no rectangle or bar encloses the text window's pixels " << pixels.x0
                      << "," << pixels.y0 << " to " << pixels.x1 << "," << pixels.y1;

  EXPECT_NE(std::find(report.texts.begin(), report.texts.end(), "Maxims for the Heart"),
            report.texts.end());
}

// ---------------------------------------------------------------------------------------------
// The entry file.

struct ShippedEntry {
  int keyLine;  // 1-based line number of the key.
  std::string key;
  std::array<std::string, 4> lines;  // Three text lines and the attribution.
};

struct EntryFileView {
  std::vector<std::string> problems;
  std::vector<ShippedEntry> entries;
  std::vector<std::pair<int, std::string>> otherLines;  // Headings and blank lines, numbered.
};

// Reads the entry file the way the program scans it: a line that trims to a key starts an entry
// and the four lines after it belong to that entry.
EntryFileView readEntryFile() {
  EntryFileView view;
  std::vector<std::string> lines = splitCrLfLines(readBytes("sagmax.dat"), view.problems);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view trimmed = trimSpaces(lines[i]);
    if (!looksLikeKey(trimmed)) {
      view.otherLines.emplace_back(static_cast<int>(i + 1), lines[i]);
      continue;
    }
    if (i + 4 >= lines.size()) {
      view.problems.push_back("line " + std::to_string(i + 1) +
                              ": key without four lines after it");
      break;
    }
    view.entries.push_back({static_cast<int>(i + 1),
                            std::string(trimmed),
                            {lines[i + 1], lines[i + 2], lines[i + 3], lines[i + 4]}});
    i += 4;
  }
  return view;
}

TEST(ShippedEntries, ArePrintableAsciiWithCrLfLineEnds) {
  EntryFileView view = readEntryFile();
  EXPECT_TRUE(view.problems.empty()) << joinProblems(view.problems);
}

TEST(ShippedEntries, AreKeyedOneToNWithoutGapsOrDuplicates) {
  EntryFileView view = readEntryFile();
  EXPECT_GE(view.entries.size(), 60u);
  std::set<std::string> seen;
  for (const ShippedEntry& entry : view.entries) {
    EXPECT_TRUE(seen.insert(entry.key).second)
        << "line " << entry.keyLine << ": key " << entry.key << " again";
  }
  // Keys are compared as text, so "07:" would never be picked: each must be written plainly.
  for (std::size_t n = 1; n <= view.entries.size(); ++n) {
    EXPECT_TRUE(seen.contains(std::to_string(n) + ":")) << "no entry keyed " << n << ":";
  }
}

TEST(ShippedEntries, FitTheScreensFields) {
  for (const ShippedEntry& entry : readEntryFile().entries) {
    SCOPED_TRACE("entry " + entry.key + " on line " + std::to_string(entry.keyLine));
    EXPECT_FALSE(trimSpaces(entry.lines[0]).empty()) << "the first text line is blank";
    for (int i = 0; i < 3; ++i) EXPECT_LE(entry.lines[i].size(), 55u) << entry.lines[i];
    EXPECT_FALSE(trimSpaces(entry.lines[3]).empty()) << "no attribution";
    EXPECT_LE(entry.lines[3].size(), 23u) << entry.lines[3];
  }
}

TEST(ShippedEntries, HaveNoOtherLineThatReadsAsAKey) {
  // Lines of an entry that is not picked are tested as keys too, so a text line reading "6:"
  // would steal the pick 6.
  EntryFileView view = readEntryFile();
  for (const ShippedEntry& entry : view.entries) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_FALSE(looksLikeKey(trimSpaces(entry.lines[i])))
          << "line " << entry.keyLine + 1 + i << ": \"" << entry.lines[i] << "\"";
    }
  }
  // A heading such as "7 :" or "12" is most likely a key typed wrongly, and its entry would be
  // lost.
  for (const auto& [number, line] : view.otherLines) {
    std::string packed;
    for (char c : line) {
      if (c != ' ') packed += c;
    }
    bool nearKey = !packed.empty() && packed.find_first_not_of("0123456789:-") == std::string::npos;
    EXPECT_FALSE(nearKey) << "line " << number << ": \"" << line << "\" is almost a key";
  }
}

// ---------------------------------------------------------------------------------------------
// The configuration.

std::vector<std::string> readConfigLines(std::vector<std::string>& problems) {
  return splitCrLfLines(readBytes("sagmax.cfg"), problems);
}

TEST(ShippedConfig, HasSixCrLfLines) {
  std::vector<std::string> problems;
  std::vector<std::string> lines = readConfigLines(problems);
  EXPECT_TRUE(problems.empty()) << joinProblems(problems);
  EXPECT_EQ(lines.size(), 6u);
}

TEST(ShippedConfig, PutsTheScreensInTheCurrentDirectory) {
  std::vector<std::string> problems;
  std::vector<std::string> lines = readConfigLines(problems);
  ASSERT_EQ(lines.size(), 6u);
  // The fifth line is appended straight to "copy sagmax.nfo + ripscrn.dat", so its own space
  // separates the destination.
  ASSERT_FALSE(lines[4].empty());
  EXPECT_EQ(lines[4][0], ' ');
  EXPECT_LE(lines[4].size(), 95u) << "the copy command would be too long";

  const std::set<std::string> programFiles = {"sagmax.cfg", "sagmax.dat", "sagmax.nfo",
                                              "ripscrn.dat"};
  struct Screen {
    std::string_view what;
    std::string path;
  };
  const Screen screens[] = {{"MONO", lines[2]}, {"ANSI", lines[3]}, {"RIP", lines[4].substr(1)}};
  std::set<std::string> paths;
  for (const Screen& screen : screens) {
    SCOPED_TRACE(std::string(screen.what) + " screen \"" + screen.path + "\"");
    EXPECT_FALSE(screen.path.empty());
    EXPECT_EQ(screen.path.find_first_of("/\\: "), std::string::npos);
    EXPECT_FALSE(programFiles.contains(screen.path))
        << "would overwrite one of the program's files";
    EXPECT_TRUE(paths.insert(screen.path).second) << "two screens share one file";
  }
}

TEST(ShippedConfig, SystemNameFitsTheScreenHeading) {
  // The heading is 9 spaces, the name and " - Maxims for the Heart", and must stay on one line.
  std::vector<std::string> problems;
  std::vector<std::string> lines = readConfigLines(problems);
  ASSERT_FALSE(lines.empty());
  EXPECT_FALSE(trimSpaces(lines[0]).empty());
  EXPECT_LE(9 + lines[0].size() + 23, 79u) << lines[0];
}

TEST(ShippedConfig, CountsTheShippedEntries) {
  std::vector<std::string> problems;
  std::vector<std::string> lines = readConfigLines(problems);
  ASSERT_EQ(lines.size(), 6u);
  std::string_view count = trimSpaces(lines[5]);
  ASSERT_FALSE(count.empty());
  ASSERT_EQ(count.find_first_not_of("0123456789"), std::string_view::npos) << lines[5];
  EXPECT_EQ(std::stoi(std::string(count)), static_cast<int>(readEntryFile().entries.size()));
}

}  // namespace
}  // namespace sagmax
