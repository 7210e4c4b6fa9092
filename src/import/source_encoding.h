#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/code_page.h"
#include "text/text_encoding.h"

namespace sagmax {

// The encoding a source's bytes are read in, decided before a quote is read, or why the source
// brings nothing in.
struct SourceEncoding {
  // Nothing when the file is not read: then refusal says why, as the report shows it after the
  // file's name.
  std::optional<TextEncoding> encoding;
  std::string refusal;
  // The byte-order mark's length, which is not text.
  std::size_t markLength = 0;
  // The encoding was told from the text, not named with --from nor by a mark.
  bool told = false;
  // The bytes are UTF-16, or look like it: NUL bytes are then part of the text.
  bool utf16 = false;
};

// Decides a source's encoding. A byte-order mark says UTF-8 or UTF-16; so does a name given
// with --from (the mark deciding the order of UTF-16's bytes where there is one); a mark that
// says another encoding than --from refuses the source. Otherwise
// well-formed UTF-8, or text that is nearly all UTF-8 with a few stray bytes, is UTF-8; and
// any other is read in the 8-bit encoding whose text is the most plausible, the board's code
// page tried first. When none reads as text, or the two most plausible are too close to call
// and give different text, the source is refused with the --from to name. UTF-16 with an odd
// number of bytes or a lone surrogate is refused too.
SourceEncoding sourceEncodingOf(std::string_view bytes, std::optional<TextEncoding> named,
                                CodePage board);

}  // namespace sagmax
