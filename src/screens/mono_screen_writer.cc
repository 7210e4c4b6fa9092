/*
 * Builds the plain screen as a list of strings, one for each row, which monoScreen joins into the
 * file's bytes through screenText. With no cursor sequences, a row's place comes only from its
 * position in the list and its leading spaces, so the empty strings are needed to hold the rows
 * below them in place.
 */
#include "screens/mono_screen_writer.h"

#include "screens/screen_bytes.h"
#include "screens/screen_fields.h"
#include "screens/screen_file.h"

namespace sagmax {

std::vector<std::string> monoScreenLines(const Config& config, const Entry& entry) {
  const ScreenFields fields = screenFields(entry);
  const std::string& t1 = fields.text1;
  const std::string& t2 = fields.text2;
  const std::string& t3 = fields.text3;
  const std::string& a = fields.attribution;
  const std::string ray(4, kHorizontalLine);
  const std::string edge(kBoxInside, kHorizontalLine);

  // The left border falls in column 18 on each box row: on the ray row, 5 spaces, 4 + 1 + 4 cells
  // of star and 3 spaces fill columns 1 to 17. The right border lines up only if each text is 2
  // characters shorter than kBoxInside and the attribution 34 shorter, for its 33 spaces before
  // and one after.
  return {
      "",
      "",
      spaces(9) + config.systemName + " - Maxims for the Heart",
      "",
      "",
      spaces(12) + ".",
      "",
      "",
      spaces(4) + "." + spaces(4) + kVerticalLine + spaces(7) + kTopLeftCorner + edge +
          kTopRightCorner,
      spaces(9) + kVerticalLine + spaces(3) + "." + spaces(3) + kVerticalLine + " " + t1 + " " +
          kVerticalLine,
      spaces(5) + ray + kMiddleDot + ray + spaces(3) + kVerticalLine + " " + t2 + " " +
          kVerticalLine,
      spaces(9) + kVerticalLine + spaces(2) + "." + spaces(4) + kVerticalLine + " " + t3 + " " +
          kVerticalLine,
      spaces(2) + "." + spaces(6) + kVerticalLine + spaces(7) + kVerticalLine + spaces(kBoxInside) +
          kVerticalLine,
      // The attribution is right-aligned under the text: 33 spaces fill the field's left part.
      spaces(9) + kVerticalLine + spaces(4) + "." + spaces(2) + kVerticalLine + spaces(33) + a +
          " " + kVerticalLine,
      spaces(9) + kVerticalLine + spaces(7) + kBottomLeftCorner + edge + kBottomRightCorner,
      spaces(6) + ".",
      "",
      spaces(18) + "SagMax (v 1.1)" + spaces(26) + "From: Quellstrand ",
      "",
      "@PAUSE@",
  };
}

std::string monoScreen(const Config& config, const Entry& entry) {
  return screenText(monoScreenLines(config, entry));
}

}  // namespace sagmax
