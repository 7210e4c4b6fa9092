#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "import/source_text.h"

namespace sagmax {

// One quote as the source holds it, before it is shaped into an entry.
struct SourceEntry {
  // The source line the quote starts on (1-based), for the report.
  std::size_t firstLine = 0;
  std::vector<std::u32string> lines;
};

// Splits a source into its quotes. In the fortune format a line holding only "%" ends each
// quote; a source with no such line holds one quote per paragraph, paragraphs being separated
// by blank lines. A fortune file ends with its separator, so what follows the last "%" line is
// a quote only when it holds more than blank lines; an empty quote before or between "%" lines
// is kept, to be counted as empty.
std::vector<SourceEntry> splitQuotes(const SourceText& text);

// Splits a list of one quote a line into its quotes: each line that is not blank. An attribution
// at the end of a line, after " -- ", " — ", " – " or " ~ ", or after a closing quotation mark and
// a dash ("“Text.”—Author"), becomes the quote's attribution line ("-- Author").
std::vector<SourceEntry> splitLines(const SourceText& text);

}  // namespace sagmax
