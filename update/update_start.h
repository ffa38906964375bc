// The start of the price update program for a weekly ("W") or daily ("D") run: the table of the
// securities of that kind from the index, and the ways back to the master menu when there are
// none, too many, or the index cannot be read.
#pragma once

#include "common/screen/program.h"
#include "update/update_screen.h"

namespace qk::update {

// Reads the index into the table and sets up the window. Does not return when the program
// leaves: "S" after an index that could not be read or is too big, "M" without securities.
void startPriceUpdate(Program& p, UpdateScreen& s);

}  // namespace qk::update
