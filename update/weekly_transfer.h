// Weekly figures built from a security's daily history: every complete Monday-to-Friday week of
// the daily ring (in chronological order) gives the volume sum, the highest high, the lowest low
// and the last close, which fill the weekly slot dated on that Friday where it holds no data
// yet. Existing weekly data are never overwritten.
#pragma once

#include "common/data/history_format.h"

namespace qk::update {

// Fills `weekly` from `daily`; returns how many weekly slots changed (0: the file need not be
// written). A week with a day
// without data (close 0) is skipped, holidays (close -1) add nothing, and a week cut by either
// end of the daily ring is dropped. The search through the weekly ring only moves forward: a
// Friday beyond its latest slot adds weekly slots 7 days apart (the oldest dropped), a Friday
// before the slot it has reached is not stored.
int transferWeeks(const PriceHistory& daily, PriceHistory& weekly);

}  // namespace qk::update
