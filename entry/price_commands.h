// The data entry screen's commands that change the volume and prices of the history: U adds the
// next trading date after the latest slot, E enters all four values of the selected slot (or
// marks it as a holiday), C corrects the one item under the selector block. A cancelled command
// leaves the slot, the ring, the list window and the next trading date as they were. The file
// is written later, at the screen's saving moments.
#pragma once

#include "entry/entry_screen.h"

namespace qk::entry {

Redraw updatePrices(Program& p, EntryScreen& s);  // U
Redraw enterPrices(Program& p, EntryScreen& s);   // E
Redraw correctItem(Program& p, EntryScreen& s);   // C

// The Enter values dialogue on the selected slot (row 19): volume, high, low and close by the
// rules of EnterValues, each cell in the selector block colours while it is asked for. True when
// completed; false on Esc, when the slot may hold part of the new values (the caller restores it).
bool enterValues(Program& p, EntryScreen& s);

// "One moment please; computing moving averages ..." on row 19, every slot's averages computed
// again, and the average cells redrawn from `fromSlot`'s line down to the bottom line.
void recomputeAveragesFrom(Program& p, EntryScreen& s, int fromSlot);

}  // namespace qk::entry
