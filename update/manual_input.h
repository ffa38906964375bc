// M: today's volume and prices typed for the selected security and then for each one after it,
// until the last row or Esc. The values stay in the current-price table; U writes them.
#pragma once

#include "update/update_screen.h"

namespace qk::update {

// Each row is cleared and asked for volume, high or ask, low or bid and close by the rules of
// the Enter values dialogue (prompts on row 21), then for the previous close. A completed row
// sets the new-data flag and the selection moves down one row; Esc puts the row being typed back
// as it was and ends the command. The selector block stays on the row being typed.
Redraw manualInput(Program& p, UpdateScreen& s);

}  // namespace qk::update
