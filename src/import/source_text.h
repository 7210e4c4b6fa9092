#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sagmax {

// The text of one import source as characters, one line at a time, cleaned of what only a
// printer or a typewriter terminal would make sense of.
struct SourceText {
  // The lines, without their ends; line i is line i + 1 of the source.
  std::vector<std::u32string> lines;
  // How many bytes were not well-formed UTF-8 and so were read as Latin-1.
  std::size_t latin1Bytes = 0;
};

// Reads a source's bytes as UTF-8 (plain ASCII included), taking every byte that is not
// well-formed UTF-8 as a Latin-1 character. Lines end at LF, CR LF or a lone CR; a byte-order
// mark at the start is dropped. Within a line, overstrikes become the plain letter (X BS X and
// _ BS X, as nroff writes bold and underline), a tab or a space of another width (no-break,
// em, thin) becomes a space, and control characters, combining accents and invisible
// characters are dropped.
SourceText readSourceText(std::string_view bytes);

}  // namespace sagmax
