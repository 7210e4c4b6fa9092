/*
 * Decides which encoding a source text is read in, or gives a reason in words why none can be
 * settled on. A byte-order mark and an encoding named by the caller are weighed first, and a
 * conflict between them is refused. With neither, the bytes themselves are tested in order:
 * unmarked UTF-16, NUL bytes, UTF-8 with few stray bytes, and last the 8-bit encodings, scored
 * against each other. A result without an encoding carries the reason, which the 8-bit and
 * mark-conflict cases word as advice on --from.
 */
#include "import/source_encoding.h"

#include <array>
#include <vector>

#include "text/byte_order_mark.h"
#include "text/text_plausibility.h"
#include "text/utf8.h"

namespace sagmax {
namespace {

// How much more plausible the best reading must be than one that gives other text.
constexpr long kDecisiveLead = 2;

// Stray bytes in UTF-8 text, one in this many of its characters past ASCII at most, are
// damage to that text rather than another encoding's letters.
constexpr std::size_t kStrayBytesPerUtf8Character = 8;

// Text of ASCII alone, or none, counts as UTF-8, since both tallies stay 0.
bool isMostlyUtf8(std::string_view bytes) {
  std::size_t multiByte = 0;
  std::size_t stray = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    const Utf8Char next = decodeUtf8(bytes, at);
    if (next.length == 0) {
      // Only one byte is passed over after a failed decode, so a valid character right behind a
      // stray byte is still counted.
      ++stray;
      ++at;
    } else {
      ++multiByte;
      at += next.length;
    }
  }
  // One stray byte is forgiven among 8 multi-byte characters (8 <= 8) but not among 7 (8 <= 7
  // fails).
  return stray * kStrayBytesPerUtf8Character <= multiByte;
}

// Why UTF-16 text cannot be read, when it cannot.
std::optional<std::string> whyNotUtf16(std::string_view bytes, bool littleEndian) {
  if (bytes.size() % 2 != 0) return "UTF-16 with an odd number of bytes";
  bool highOpen = false;
  for (std::size_t at = 0; at < bytes.size(); at += 2) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    const unsigned unit = littleEndian ? first | (second << 8) : (first << 8) | second;
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    // A low surrogate needs a high one just before it, and a high one needs a low one just after,
    // so two highs in a row fail too.
    if ((low && !highOpen) || (highOpen && !low)) {
      // Positions count from 1 and name the surrogate at fault: a high one at offset 4 is found
      // out at offset 6, giving 6 + 1 - 2 = 5.
      return "UTF-16 with a lone surrogate (at byte " +
             std::to_string(at + 1 - (highOpen ? 2 : 0)) + ")";
    }
    highOpen = high;
  }
  // A high surrogate in the last unit has no later unit to expose it, so it is caught after the
  // loop.
  if (highOpen)
    return "UTF-16 with a lone surrogate (at byte " + std::to_string(bytes.size() - 1) + ")";
  return std::nullopt;
}

// The mark is cut off before the check, so the units are paired from the first byte after it.
SourceEncoding utf16(std::string_view bytes, TextEncoding encoding, std::size_t markLength,
                     bool told) {
  const std::optional<std::string> why =
      whyNotUtf16(bytes.substr(markLength), encoding == TextEncoding::kUtf16LittleEndian);
  if (why) return SourceEncoding{std::nullopt, *why, markLength, told, true};
  return SourceEncoding{encoding, "", markLength, told, true};
}

// Whether two encodings read every byte the text holds as the same character.
bool sameText(const std::array<bool, 256>& held, TextEncoding one, TextEncoding other) {
  // Bytes below 0x80 are not compared; only the upper half can tell these encodings apart here.
  for (int byte = 0x80; byte < 0x100; ++byte) {
    const auto value = static_cast<unsigned char>(byte);
    if (held[value] && characterOf(one, value) != characterOf(other, value)) return false;
  }
  return true;
}

SourceEncoding tellEightBit(std::string_view bytes, CodePage board) {
  // The board's own encoding goes first and is not entered twice; its place decides ties below.
  std::vector<TextEncoding> candidates{encodingOf(board)};
  for (const TextEncoding encoding : kEightBitEncodings) {
    if (encoding != candidates.front()) candidates.push_back(encoding);
  }
  std::array<bool, 256> held{};
  for (const char byte : bytes) held[static_cast<unsigned char>(byte)] = true;
  struct Reading {
    TextEncoding encoding;
    long score;
  };
  std::vector<Reading> readings;
  for (const TextEncoding encoding : candidates) {
    if (const std::optional<long> score = plausibilityOf(bytes, encoding)) {
      readings.push_back({encoding, *score});
    }
  }
  const Reading* best = nullptr;
  for (const Reading& reading : readings) {
    // A strict comparison keeps the earlier candidate on equal scores, so the board's encoding
    // wins over one that gives the same text.
    if (best == nullptr || reading.score > best->score) best = &reading;
  }
  if (best == nullptr || best->score < 0) {
    return SourceEncoding{std::nullopt,
                          "not UTF-8, and no 8-bit encoding reads it as text (name its encoding "
                          "with --from)",
                          0, true};
  }
  const Reading* rival = nullptr;
  for (const Reading& reading : readings) {
    // An encoding that gives the same text is no rival: choosing either changes nothing, so it
    // must not make the result look doubtful.
    if (&reading == best || sameText(held, reading.encoding, best->encoding)) continue;
    if (rival == nullptr || reading.score > rival->score) rival = &reading;
  }
  // Scores of 6 and 4 settle the matter; 5 and 4 do not, and both names go into the message.
  if (rival != nullptr && best->score - rival->score < kDecisiveLead) {
    const std::string one = nameOf(best->encoding);
    const std::string other = nameOf(rival->encoding);
    return SourceEncoding{std::nullopt,
                          "reads as " + one + " or as " + other +
                              ", which give different text (import it with --from " + one +
                              " or --from " + other + ")",
                          0, true};
  }
  return SourceEncoding{best->encoding, "", 0, true};
}

}  // namespace

SourceEncoding sourceEncodingOf(std::string_view bytes, std::optional<TextEncoding> named,
                                CodePage board) {
  const ByteOrderMark mark = byteOrderMarkOf(bytes);
  const bool namedUtf16 =
      named == TextEncoding::kUtf16LittleEndian || named == TextEncoding::kUtf16BigEndian;
  // When UTF-16 was named in either byte order, the mark's order wins: a little-endian mark is
  // followed even if UTF-16BE was named.
  if (mark.encoding == MarkedEncoding::kUtf16LittleEndian && (!named || namedUtf16)) {
    return utf16(bytes, TextEncoding::kUtf16LittleEndian, mark.length, false);
  }
  if (mark.encoding == MarkedEncoding::kUtf16BigEndian && (!named || namedUtf16)) {
    return utf16(bytes, TextEncoding::kUtf16BigEndian, mark.length, false);
  }
  const std::size_t utf8Mark = mark.encoding == MarkedEncoding::kUtf8 ? mark.length : 0;
  // A mark that says otherwise than --from: either reading would take some bytes for what they
  // are not, so neither is guessed.
  const bool markSaysUtf8 = mark.encoding == MarkedEncoding::kUtf8;
  // A UTF-16 mark with UTF-16 named has already returned above, so a UTF-16 mark that gets here
  // with a name conflicts with it.
  if (named && mark.encoding != MarkedEncoding::kNone &&
      (markSaysUtf8 ? *named != TextEncoding::kUtf8 : !namedUtf16)) {
    const std::string marked = markSaysUtf8 ? "UTF-8" : "UTF-16";
    return SourceEncoding{std::nullopt,
                          "begins with a byte-order mark that says " + marked + ", not " +
                              nameOf(*named) + " (import it without --from, or with --from " +
                              marked + ")",
                          0, false, !markSaysUtf8};
  }
  // A named encoding ends the search before any guessing; only UTF-16 is checked here, for its
  // length and surrogates.
  if (named) {
    if (namedUtf16) return utf16(bytes, *named, 0, false);
    if (*named == TextEncoding::kUtf8) return SourceEncoding{named, "", utf8Mark, false};
    return SourceEncoding{named, "", 0, false};
  }
  if (utf8Mark > 0) return SourceEncoding{TextEncoding::kUtf8, "", utf8Mark, false};
  if (looksLikeUnmarkedUtf16(bytes)) {
    return SourceEncoding{std::nullopt,
                          "UTF-16 without a byte-order mark (import it with --from UTF-16LE or "
                          "--from UTF-16BE)",
                          0, false, true};
  }
  // A NUL is no character of any text but UTF-16's: such a file is not text, which the caller
  // names, and no reading of it is worth weighing (an executable may be megabytes long).
  if (bytes.find('\0') != std::string_view::npos) {
    return SourceEncoding{std::nullopt, "holds NUL bytes", 0, false};
  }
  // This comes before the 8-bit scoring, which would otherwise weigh the bytes of UTF-8 characters
  // as single letters.
  if (isMostlyUtf8(bytes)) return SourceEncoding{TextEncoding::kUtf8, "", 0, false};
  return tellEightBit(bytes, board);
}

}  // namespace sagmax
