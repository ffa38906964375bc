// The three moving averages of the closing price that every slot of a price history carries,
// each over its own period of trading days or weeks (the header's averagePeriods; 0 = not
// wanted). Only closes above 0 count: a holiday (close -1) is skipped without breaking the run,
// an empty slot (close 0) breaks it. Holidays and empty slots carry averages of 0.
//
// The sums are kept in double precision, each mean is the double quotient stored as a single.
// A double holds a window's sum exactly while its largest close is below 2^20 times its smallest
// (for prices of 0.001 to 4999.999 every window but one that mixes a close under 0.002 with over
// two hundred near 5000), so both operations find the same sum, in whatever order they add, and
// store the same average for the same closes. No sum of singles overflows a double, and the mean
// of closes a history can hold is one it can hold too.
#pragma once

#include "common/data/history_format.h"

namespace qk {

// The averages of the latest slot only, after a new slot was added: walks back from the latest
// slot itself, at most once round the ring, until each wanted average has its period's closes or
// an empty slot stops the walk. An average that found its closes becomes their mean; the others
// are left as they are (0 in a slot just made). The history's header must be valid.
void computeLatestAverages(PriceHistory& history);

// Every slot's averages, in one pass from the oldest slot to the latest with a sliding window
// per average. A slot whose window is full gets the window's mean. Where the window is not yet
// full the stored value is kept (it was computed while older slots, since reused by the ring,
// still existed), except after an empty slot, where it is cleared. An empty slot's three
// averages become 0; a holiday's are not touched. The history's header must be valid.
void recomputeAllAverages(PriceHistory& history);

}  // namespace qk
