#include "screens/screen_fields.h"

#include "text/fixed_field.h"

namespace sagmax {

ScreenFields screenFields(const Entry& entry) {
  return {
      FixedField(kTextFieldWidth, entry.text1).text(),
      FixedField(kTextFieldWidth, entry.text2).text(),
      FixedField(kTextFieldWidth, entry.text3).text(),
      FixedField(kAttributionFieldWidth, entry.attribution).text(),
  };
}

}  // namespace sagmax
