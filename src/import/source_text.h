#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_encoding.h"

namespace sagmax {

// What a byte its encoding does not define is read as: no character, so that no quote holding
// one is stored with a stand-in.
inline constexpr char32_t kUndefinedByte = 0x110000;

// The text of one import source as characters, one line at a time, cleaned of what only a
// printer or a typewriter terminal would make sense of.
struct SourceText {
  // The lines, without their ends; line i is line i + 1 of the source.
  std::vector<std::u32string> lines;
  // How many bytes the encoding does not define (not well-formed UTF-8, say), each read as
  // kUndefinedByte.
  std::size_t undefinedBytes = 0;
};

// Reads a source's bytes in their encoding (UTF-8, plain ASCII included, unless told otherwise),
// taking every byte the encoding does not define as kUndefinedByte. Lines end at LF, CR LF or a
// lone CR; a byte-order mark at the start is dropped. Within a line, escape sequences go whole
// (CSI, OSC and the other command strings, two-byte ESC sequences), a letter and the combining
// accents after it become one letter where Unicode has one (an accent with none is dropped),
// overstrikes become the plain letters (X BS X, _ BS X, a run of underscores struck over by as many
// letters), a tab or a space of another width (no-break, em, thin) becomes a space, and the other
// control and invisible characters are dropped.
// With rotated, the ASCII letters are turned back from ROT13 (as strfile -x stores a
// collection) as they are read, before anything is cleaned or composed.
SourceText readSourceText(std::string_view bytes, TextEncoding encoding = TextEncoding::kUtf8,
                          bool rotated = false);

// Why a source's bytes are not text to take quotes from, when they are not: "an executable",
// "a strfile index" or "holds NUL bytes (the first at byte 17)". Text holds no NUL, so a NUL
// is never dropped to glue two words together.
std::optional<std::string> whyNotText(std::string_view bytes);

// The character with an ASCII letter rotated by 13 (ROT13); any other as it is.
char32_t rotated13(char32_t c);

}  // namespace sagmax
