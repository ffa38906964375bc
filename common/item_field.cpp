/*
 * Hands the limits to the number reader through the shared field state, then sorts the outcome by
 * typed count.
 */
#include "common/item_field.h"

#include "common/number_input.h"

namespace qk {

FieldAnswer readItemField(Program& p, const ItemField& field, int row) {
  p.field.decimalsAllowed = field.decimalsAllowed;
  p.field.lowLimit = field.lowLimit;
  p.field.highLimit = field.highLimit;
  p.screen.locate(row, field.fieldColumn);
  readFractionNumber(p);
  // A negative count means Esc.
  if (p.field.typedCount < 0) return FieldAnswer::esc();
  if (p.field.typedCount == 0) return FieldAnswer::empty();
  return FieldAnswer::typed(p.field.numberValue);
}

}  // namespace qk
