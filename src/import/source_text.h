#pragma once

#include <cstddef>
#include <optional>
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
// mark at the start is dropped. Within a line, escape sequences go whole (CSI, OSC and the
// other command strings, two-byte ESC sequences), a letter and the combining accents after it
// become one letter where Unicode has one (an accent with none is dropped), overstrikes become
// the plain letters (X BS X, _ BS X, a run of underscores struck over by as many letters), a
// tab or a space of another width (no-break, em, thin) becomes a space, and the other control
// and invisible characters are dropped.
SourceText readSourceText(std::string_view bytes);

// Why a source's bytes are not text to take quotes from, when they are not: "an executable",
// "a strfile index" or "holds NUL bytes (the first at byte 17)". Text holds no NUL, so a NUL
// is never dropped to glue two words together.
std::optional<std::string> whyNotText(std::string_view bytes);

// The bytes with their ASCII letters rotated by 13 (ROT13), as strfile -x stores a collection.
std::string rotated13(std::string_view bytes);

}  // namespace sagmax
