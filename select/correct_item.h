// Correcting the item under the selector block (C). A new history size rewrites the price
// history file in that size, a security without history may get one, and a new symbol renames
// the file; those corrections are saved at once, the others with the next save.
#pragma once

#include "common/screen/program.h"
#include "select/select_screen.h"

namespace qk::select {

// C, for a selected security (N > 0, S <= N), on the current column.
Redraw correctItem(Program& p, SelectScreen& s);

}  // namespace qk::select
