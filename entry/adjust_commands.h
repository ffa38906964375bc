// The data entry screen's S (stock split) and D (distribution) commands. Both ask for the event
// in the command area and end in the common Adjust step: the slots above the selected slot are
// rescaled, the moving averages recomputed, and on request the dividend, earnings, limit price
// and price goals of the index record rescaled and written back at once.
#pragma once

#include "entry/entry_screen.h"

namespace qk::entry {

Redraw stockSplit(Program& p, EntryScreen& s);    // S
Redraw distribution(Program& p, EntryScreen& s);  // D

}  // namespace qk::entry
