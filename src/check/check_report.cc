/*
 * Turns each finding into one line of text and hands it to the sink at once, keeping only the two
 * counts that the closing summary reads.
 */
#include "check/check_report.h"

#include <utility>

namespace sagmax {

// The sink must hold a callable, since calling an empty std::function throws.
CheckReport::CheckReport(Sink sink) : sink_(std::move(sink)) {}

void CheckReport::say(Place place, std::string_view text) { put(place, "", text); }

void CheckReport::error(Place place, std::string_view text) {
  ++errors_;
  put(place, "error: ", text);
}

void CheckReport::warning(Place place, std::string_view text) {
  ++warnings_;
  put(place, "warning: ", text);
}

void CheckReport::note(Place place, std::string_view text) { put(place, "note: ", text); }

void CheckReport::finish() {
  sink_("sagmax --check: " + counted(static_cast<std::uint64_t>(errors_), "error") + ", " +
        counted(static_cast<std::uint64_t>(warnings_), "warning"));
}

void CheckReport::put(Place place, std::string_view label, std::string_view text) {
  std::string line(place.file);
  if (place.line != 0) {
    line += ':';
    line += std::to_string(place.line);
  }
  line += ": ";
  line += label;
  line += text;
  sink_(line);
}

std::string quotedText(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (const char c : bytes) {
    // Where char is signed, bytes from 0x80 up would be negative and pass as control bytes;
    // unsigned, they are kept unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      quoted += "\\x";
      // High half first: 0x1B gives 1, then 11, so \x1B.
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 0xF];
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

std::string counted(std::uint64_t count, std::string_view noun) {
  std::string text = std::to_string(count) + " " + std::string(noun);
  // Zero takes the plural too: "0 errors".
  if (count != 1) text += 's';
  return text;
}

}  // namespace sagmax
