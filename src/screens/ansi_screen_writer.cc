/*
 * Builds the coloured screen as a list of strings, one for each row, which ansiScreen joins into
 * the file's bytes through screenText. The entry reaches the box through screenFields, and the
 * system name comes from the configuration. Colours are switched inside a row and last until the
 * next switch, so the blue of the box has to be set again after each coloured field.
 */
#include "screens/ansi_screen_writer.h"

#include "screens/screen_bytes.h"
#include "screens/screen_fields.h"
#include "screens/screen_file.h"

namespace sagmax {

std::vector<std::string> ansiScreenLines(const Config& config, const Entry& entry) {
  const ScreenFields fields = screenFields(entry);
  const std::string& t1 = fields.text1;
  const std::string& t2 = fields.text2;
  const std::string& t3 = fields.text3;
  const std::string& a = fields.attribution;
  const std::string white = esc("[1;37m");
  const std::string blue = esc("[1;34m");
  const std::string yellow = esc("[1;33m");
  const std::string green = esc("[1;32m");
  const std::string red = esc("[1;31m");
  // Two pairs on each side of the dot make a ray four cells long, split so that its halves can
  // differ in colour.
  const std::string rayPair(2, kHorizontalLine);
  const std::string edge(kBoxInside, kHorizontalLine);

  // The row number in each cursor sequence equals the string's place in this list, so adding or
  // removing a string means renumbering those after it. On the box rows the star's upright stands
  // in column 10 and the left border in column 18: row 10 has 9 spaces, the upright, 7 spaces,
  // then the border. Colour sequences take up no columns and are left out of such counts.
  return {
      esc("[40m") + esc("[2J") + esc("[1C"),
      "",
      esc("[3H") + esc("[0;1;33m") + spaces(9) + config.systemName +
          esc("[0;1;37m - Maxims for the Heart"),
      "",
      "",
      spaces(12) + ".",
      "",
      "",
      esc("[9H") + white + spaces(5) + "." + spaces(3) + kVerticalLine + spaces(2) + blue +
          spaces(5) + kTopLeftCorner + edge + kTopRightCorner,
      esc("[10H") + yellow + spaces(9) + kVerticalLine + blue + spaces(7) + kVerticalLine + " " +
          green + t1 + blue + " " + kVerticalLine,
      // The star's rays alternate white and yellow in pairs around the white dot.
      esc("[11H") + white + spaces(5) + rayPair + yellow + rayPair + white + kMiddleDot + yellow +
          rayPair + white + rayPair + blue + spaces(3) + kVerticalLine + " " + green + t2 + blue +
          " " + kVerticalLine,
      esc("[12H") + yellow + spaces(9) + kVerticalLine + blue + spaces(7) + kVerticalLine + " " +
          green + t3 + blue + " " + kVerticalLine,
      esc("[13H") + white + spaces(3) + "." + spaces(5) + kVerticalLine + blue + spaces(7) +
          kVerticalLine + spaces(kBoxInside) + kVerticalLine,
      esc("[14H") + white + spaces(9) + kVerticalLine + spaces(3) + "." + blue + spaces(3) +
          kVerticalLine + red + spaces(33) + a + blue + " " + kVerticalLine,
      esc("[15H") + white + spaces(6) + "." + spaces(2) + kVerticalLine + blue + spaces(7) +
          kBottomLeftCorner + edge + kBottomRightCorner,
      "",
      "",
      esc("[18H") + esc("[0;37m") + spaces(18) + "SagMax (v 1.1)" + spaces(26) +
          "From: Quellstrand ",
      "",
      esc("[20H") + esc("[1;37m@PAUSE@"),
  };
}

std::string ansiScreen(const Config& config, const Entry& entry) {
  return screenText(ansiScreenLines(config, entry));
}

}  // namespace sagmax
