// The T command of a weekly run: weekly figures built from the daily price history of the
// selected security or of every listed one, put into its weekly history where that holds no
// data yet, then the weekly file recomputed and written.
#pragma once

#include "update/update_screen.h"

namespace qk::update {

// T. In a daily run a wrong key (kNothing). Otherwise the question (Y all, N the selected
// security, H help, Esc cancels). A security without a daily or a weekly file is passed over
// without a message of its own; one whose daily or weekly file is damaged is passed over with
// "Price history file is damaged!". Unless cancelled, row 25 then tells how many weekly slots
// were filled in the files written, unless a damaged file was met: its message stays. The
// new-data flag stays as it was.
Redraw transferWeeklyData(Program& p, UpdateScreen& s);

}  // namespace qk::update
