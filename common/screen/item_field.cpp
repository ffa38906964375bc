/*
 * Reads one number at an item's column and sorts the result into Esc, nothing typed or a value,
 * testing for Esc first.
 */
#include "common/screen/item_field.h"

#include "common/screen/number_input.h"

namespace qk {

FieldAnswer readItemField(Program& p, const ItemField& field, int row) {
  p.screen.locate(row, field.fieldColumn);
  const NumberResult number =
      readFractionNumber(p, {field.decimalsAllowed, field.lowLimit, field.highLimit});
  if (number.escPressed()) return FieldAnswer::esc();
  if (!number.typed()) return FieldAnswer::empty();
  return FieldAnswer::typed(number.numberValue);
}

}  // namespace qk
