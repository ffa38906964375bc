// Wiping out the selected security (W) and re-inserting the most recently deleted one (R). A
// deletion waits in the restore buffer, with its price history file left on disk, until it is
// completed.
#pragma once

#include "common/screen/program.h"
#include "select/select_screen.h"

namespace qk::select {

// W, for a selected security (N > 0, S <= N): the warning and the question, then the deletion
// and the update of the list. Deleting the only security opens the add dialogue.
Redraw wipeOut(Program& p, SelectScreen& s);

// R, for a non-empty restore buffer and an index that is not full: the deleted security comes
// back before the selected line, or at the end on the append line.
Redraw reInsert(Program& p, SelectScreen& s);

}  // namespace qk::select
