// The number field of one item of a volume-and-prices dialogue, read where the item's prompt
// left room for it.
#pragma once

#include "common/screen/program.h"
#include "common/data/value_rules.h"

namespace qk {

// readFractionNumber with the field's limits at its column of `row` (the prompt is already
// there): a typed value, Enter alone, or Esc.
FieldAnswer readItemField(Program& p, const ItemField& field, int row);

}  // namespace qk
