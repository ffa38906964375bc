// Adding a security: inserted before the selected one, or appended on the append line. The
// eight items are asked for in a fixed order, each answer shown at once in the new line; then
// the price history file is set up and the index saved. A cancelled add leaves the index table
// and the file as they were.
#pragma once

#include "common/screen/program.h"
#include "select/select_screen.h"

namespace qk::select {

// The add dialogue, from the place of the selector block (row 4 while the index is empty).
// Returns the redraw code of the A command.
Redraw addSecurity(Program& p, SelectScreen& s);

// Saves the index, again after every Esc at a disk prompt, until it is written.
void saveIndexUntilWritten(Program& p, SelectScreen& s);

}  // namespace qk::select
