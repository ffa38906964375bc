// The data entry screen's M command: the first and last moving-average periods asked again, the
// averages computed for the new periods and shown, and the question whether they are to be
// permanent (written at the next saving moment) or only a trial kept in memory.
#pragma once

#include "entry/entry_screen.h"

namespace qk::entry {

Redraw setAveragePeriods(Program& p, EntryScreen& s);  // M

}  // namespace qk::entry
