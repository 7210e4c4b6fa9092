/*
 * Brings an entry's four lines to fixed widths through FixedField; the first three share one
 * width, the attribution has its own.
 */
#include "screens/screen_fields.h"

#include "text/fixed_field.h"

namespace sagmax {

ScreenFields screenFields(const Entry& entry) {
  return {
      FixedField(kTextFieldWidth, entry.lines[0]).text(),
      FixedField(kTextFieldWidth, entry.lines[1]).text(),
      FixedField(kTextFieldWidth, entry.lines[2]).text(),
      FixedField(kAttributionFieldWidth, entry.lines[3]).text(),
  };
}

}  // namespace sagmax
