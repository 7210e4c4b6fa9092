#include "screens/mono_screen_writer.h"

#include "screens/screen_bytes.h"
#include "screens/screen_file.h"
#include "text/fixed_field.h"

namespace sagmax {
namespace {

std::string spaces(std::size_t count) { return std::string(count, ' '); }

// The inside of the box is 57 columns: a space, the 55-column text field and a space.
constexpr std::size_t kBoxInside = 57;

}  // namespace

std::vector<std::string> monoScreenLines(const Config& config, const Entry& entry) {
  const std::string t1 = FixedField(kTextFieldWidth, entry.text1).text();
  const std::string t2 = FixedField(kTextFieldWidth, entry.text2).text();
  const std::string t3 = FixedField(kTextFieldWidth, entry.text3).text();
  const std::string a = FixedField(kAttributionFieldWidth, entry.attribution).text();
  const std::string ray(4, kHorizontalLine);
  const std::string edge(kBoxInside, kHorizontalLine);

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

void writeMonoScreen(const Config& config, const Entry& entry) {
  writeScreenFile(config.monoPath, monoScreenLines(config, entry));
}

}  // namespace sagmax
