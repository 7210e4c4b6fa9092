/*
 * Tests how sourceEncodingOf picks an encoding for imported bytes from a byte-order mark, a named
 * encoding, or the text itself with the board's code page. The first test is a round trip: sample
 * text goes to bytes through encoded, the bytes to sourceEncodingOf, and its answer to readAs,
 * whose result must equal the sample. The other two feed hand-written bytes and compare the chosen
 * encoding and mark length, or the exact words of a refusal.
 */
#include "import/source_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "import/source_text.h"
#include "text/utf8.h"

namespace sagmax {
namespace {

// The text in an 8-bit encoding, by its table; the tables themselves are checked against iconv.
std::string encoded(std::u32string_view text, TextEncoding encoding) {
  std::string bytes;
  for (const char32_t c : text) {
    bool found = false;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never reach 256.
    // If two bytes stood for the same character, the lower one would be taken.
    for (int byte = 0; byte < 256 && !found; ++byte) {
      if (characterOf(encoding, static_cast<unsigned char>(byte)) == c) {
        bytes.push_back(static_cast<char>(byte));
        found = true;
      }
    }
    // A letter the table lacks must stop the test here; skipping it would shorten the bytes and
    // blame the mismatch on sourceEncodingOf.
    if (!found) throw std::logic_error(std::string("no byte in ") + nameOf(encoding));
  }
  return bytes;
}

// encoding.encoding must hold a value, since it is dereferenced here, so the caller checks it
// first. The mark is cut off before decoding.
std::u32string readAs(const std::string& bytes, const SourceEncoding& encoding) {
  const SourceText text =
      readSourceText(std::string_view(bytes).substr(encoding.markLength), *encoding.encoding);
  std::u32string all;
  // Every line gets a line end back, so the result can match only a text that ends in one, as all
  // the samples do.
  for (const std::u32string& line : text.lines) all += line + U"\n";
  return all;
}

// Its umlauts and ß have the same bytes in CP437 as in CP850, and in ISO 8859-1 as in
// Windows-1252, so the bytes alone cannot tell those pairs apart.
constexpr std::u32string_view kGerman =
    U"Fünf Bücher über größere Äpfel, schön gemäß dem Straßenrecht.\n"
    U"Öfter müde? Übung hilft, sagt die Ärztin.\n";
constexpr std::u32string_view kRussian =
    U"Съешь же ещё этих мягких французских булок, да выпей чаю.\n"
    U"Широкая электрификация южных губерний даст мощный толчок подъёму сельского хозяйства.\n";
// Has ґ, є, і and ї, which KOI8-R lacks: a wrong answer of KOI8-R would give box-drawing
// characters in their place and fail the comparison.
constexpr std::u32string_view kUkrainian =
    U"Їжак їсть ґудзики, а є ще сіль і хліб.\nЧуєш їх, доцю, га? Кумедна ж ти, прощайся без "
    U"ґольфів!\n";
// ą is B9 in Windows-1250 and B1 in ISO 8859-2, so taking one for the other changes the text.
constexpr std::u32string_view kPolish =
    U"Zażółć gęślą jaźń, świnka łąkę.\nPchnąć w tę łódź jeża lub ośm skrzyń fig.\n";
constexpr std::u32string_view kFrench =
    U"«Déjà vu», dit-il: très cœur, où ça? L'œuvre coûte 5 €.\nÇa s'écrit à l'été.\n";
// CP850 has neither œ nor €, so this sample does without them; with kFrench, encoded would throw.
constexpr std::u32string_view kFrenchOfCodePage850 =
    U"«Déjà vu», dit-il: très sûr, où ça?\nÇa s'écrit à l'été, garçon.\n";
// ø is 9B in CP865, where CP437 has ¢. CP850 has the same bytes for these letters, so that answer
// would pass too.
constexpr std::u32string_view kNorwegian =
    U"Blåbærsyltetøy på brødskiva, sa bjørnen.\nÆrlig talt, søster, det går bra.\n";
constexpr std::u32string_view kEsperanto =
    U"Ĉu vi ŝatas ĝin? Eĥoŝanĝo ĉiuĵaŭde.\nLa ĥoro kantas ĉe la ĝardeno, ŝi diras.\n";

// A text in each encoding is read in one that gives back the same text, whatever the board's
// code page; where the text tells it, it is that encoding.
TEST(SourceEncoding, TellsEachEightBitEncodingFromItsText) {
  struct Case {
    TextEncoding encoding;
    std::u32string_view text;
    // The code page handed to sourceEncodingOf. It differs from the text's encoding in all rows
    // but the first two, so echoing it back is not enough to pass.
    CodePage board;
  };
  const Case cases[] = {
      {TextEncoding::kCp437, kGerman, CodePage::k437},
      {TextEncoding::kCp850, kGerman, CodePage::k850},
      {TextEncoding::kCp850, kFrenchOfCodePage850, CodePage::k437},
      {TextEncoding::kCp852, kPolish, CodePage::k437},
      {TextEncoding::kCp865, kNorwegian, CodePage::k437},
      {TextEncoding::kCp866, kRussian, CodePage::k437},
      {TextEncoding::kWindows1250, kPolish, CodePage::k437},
      {TextEncoding::kWindows1251, kRussian, CodePage::k866},
      {TextEncoding::kWindows1252, kFrench, CodePage::k850},
      {TextEncoding::kWindows1252, kGerman, CodePage::k437},
      {TextEncoding::kIso8859_1, kGerman, CodePage::k850},
      {TextEncoding::kIso8859_2, kPolish, CodePage::k852},
      {TextEncoding::kIso8859_3, kEsperanto, CodePage::k437},
      {TextEncoding::kIso8859_5, kRussian, CodePage::k437},
      {TextEncoding::kIso8859_15, kFrench, CodePage::k437},
      {TextEncoding::kKoi8R, kRussian, CodePage::k866},
      {TextEncoding::kKoi8U, kUkrainian, CodePage::k866},
  };
  for (const Case& c : cases) {
    const std::string bytes = encoded(c.text, c.encoding);
    const SourceEncoding read = sourceEncodingOf(bytes, std::nullopt, c.board);
    ASSERT_TRUE(read.encoding) << nameOf(c.encoding) << ": " << read.refusal;
    EXPECT_TRUE(read.told);
    // Compares the text, not the encodings: German written in CP437 may be read as CP850 with
    // nothing lost.
    EXPECT_EQ(readAs(bytes, read), c.text)
        << nameOf(c.encoding) << " read as " << nameOf(*read.encoding);
  }
  // Texts only one encoding gives are told as that one.
  EXPECT_EQ(sourceEncodingOf(encoded(kRussian, TextEncoding::kKoi8R), std::nullopt, CodePage::k866)
                .encoding,
            TextEncoding::kKoi8R);
  EXPECT_EQ(
      sourceEncodingOf(encoded(kPolish, TextEncoding::kIso8859_2), std::nullopt, CodePage::k437)
          .encoding,
      TextEncoding::kIso8859_2);
  EXPECT_EQ(
      sourceEncodingOf(encoded(kEsperanto, TextEncoding::kIso8859_3), std::nullopt, CodePage::k437)
          .encoding,
      TextEncoding::kIso8859_3);
}

TEST(SourceEncoding, MarksAndNamesComeBeforeTheText) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<TextEncoding> named;
    std::optional<TextEncoding> read;
    std::size_t markLength;
  };
  // Literals with NUL bytes are given their length, as a plain char pointer would stop at the
  // first NUL: FF FE and two 16-bit units make 6. Others are split after a hex escape, because 9F
  // followed directly by the letter e would read as one longer escape.
  const Case cases[] = {
      {"UTF-8",
       "Gr\xC3\xBC\xC3\x9F"
       "e\n",
       std::nullopt, TextEncoding::kUtf8, 0},
      {"UTF-8 with its mark",
       "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
       "e\n",
       std::nullopt, TextEncoding::kUtf8, 3},
      {"ASCII", "plain\n", std::nullopt, TextEncoding::kUtf8, 0},
      {"UTF-8 with a stray byte among many letters",
       "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC \xFC", std::nullopt,
       TextEncoding::kUtf8, 0},
      {"UTF-16LE with its mark",
       std::string("\xFF\xFE"
                   "a\0\n\0",
                   6),
       std::nullopt, TextEncoding::kUtf16LittleEndian, 2},
      {"UTF-16BE with its mark", std::string("\xFE\xFF\0a\0\n", 6), std::nullopt,
       TextEncoding::kUtf16BigEndian, 2},
      {"--from UTF-16 and a little-endian mark",
       std::string("\xFF\xFE"
                   "a\0",
                   4),
       TextEncoding::kUtf16BigEndian, TextEncoding::kUtf16LittleEndian, 2},
      {"--from UTF-16LE without a mark", std::string("a\0b\0", 4), TextEncoding::kUtf16LittleEndian,
       TextEncoding::kUtf16LittleEndian, 0},
      {"--from names what the text would not tell", "tr\xE8s", TextEncoding::kIso8859_2,
       TextEncoding::kIso8859_2, 0},
      {"--from UTF-8 drops its mark", "\xEF\xBB\xBFok", TextEncoding::kUtf8, TextEncoding::kUtf8,
       3},
  };
  for (const Case& c : cases) {
    const SourceEncoding read = sourceEncodingOf(c.bytes, c.named, CodePage::k437);
    EXPECT_EQ(read.encoding, c.read) << c.name << ": " << read.refusal;
    EXPECT_EQ(read.markLength, c.markLength) << c.name;
    // told is expected to be true only where an 8-bit encoding was worked out from the text, not
    // for marks, names or plain UTF-8.
    EXPECT_FALSE(read.told) << c.name;
  }
}

TEST(SourceEncoding, RefusesWhatItCannotRead) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<TextEncoding> named;
    const char* refusal;
  };
  // The position in a surrogate refusal counts from 1 after the mark: in FF FE 61 00 00 D8 the
  // lone D800 starts at the third byte past the mark, hence byte 3.
  const Case cases[] = {
      {"UTF-16 with an odd byte count",
       std::string("\xFF\xFE"
                   "a\0b",
                   5),
       std::nullopt, "UTF-16 with an odd number of bytes"},
      {"a lone high surrogate",
       std::string("\xFF\xFE"
                   "a\0\x00\xD8"
                   "b\0",
                   8),
       std::nullopt, "UTF-16 with a lone surrogate (at byte 3)"},
      {"a lone low surrogate", std::string("\xFE\xFF\xDC\x00", 4), std::nullopt,
       "UTF-16 with a lone surrogate (at byte 1)"},
      {"UTF-16 without a mark", std::string("s\0a\0g\0m\0a\0x\0", 12), std::nullopt,
       "UTF-16 without a byte-order mark (import it with --from UTF-16LE or --from UTF-16BE)"},
      {"no encoding gives text", "word\xB0\xB1\xB2word and \xDB\xDC\xDD\xDE inside", std::nullopt,
       "not UTF-8, and no 8-bit encoding reads it as text (name its encoding with --from)"},
      // è in French, or č in Czech: either is a word.
      {"two too close to call", "tr\xE8s", std::nullopt,
       "reads as WINDOWS-1252 or as WINDOWS-1250, which give different text (import it with "
       "--from WINDOWS-1252 or --from WINDOWS-1250)"},
      // Not text in any 8-bit encoding, which the import names as such; nothing is weighed.
      {"NUL bytes outside UTF-16", std::string("two\0words", 9), std::nullopt, "holds NUL bytes"},
      // The mark's bytes would be read as letters, or the text's as the mark says it is not.
      {"a UTF-8 mark and --from an 8-bit encoding", "\xEF\xBB\xBFok", TextEncoding::kCp437,
       "begins with a byte-order mark that says UTF-8, not CP437 (import it without --from, or "
       "with --from UTF-8)"},
      {"a UTF-16 mark and --from UTF-8",
       std::string("\xFF\xFE"
                   "a\0",
                   4),
       TextEncoding::kUtf8,
       "begins with a byte-order mark that says UTF-16, not UTF-8 (import it without --from, or "
       "with --from UTF-16)"},
  };
  for (const Case& c : cases) {
    const SourceEncoding read = sourceEncodingOf(c.bytes, c.named, CodePage::k437);
    EXPECT_FALSE(read.encoding) << c.name;
    EXPECT_EQ(read.refusal, c.refusal) << c.name;
  }
}

}  // namespace
}  // namespace sagmax
