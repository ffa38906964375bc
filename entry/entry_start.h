// The start of the data entry program: the settings, the selected security's index entry (its
// stamp compared with the one handed over), its price history, and the ways back when one of
// them cannot be used.
#pragma once

#include "common/screen/program.h"
#include "entry/entry_screen.h"

namespace qk::entry {

// Fills `s` from the disk and sets up the browse state at the end of the history. Does not
// return when the program leaves: "S" to the master menu after a cancelled index read, "M" when
// no security with a history is selected, "A" to the stock select program when its history
// cannot be read or is too big.
void startDataEntry(Program& p, EntryScreen& s);

}  // namespace qk::entry
