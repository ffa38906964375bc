// Steps of a price history ring that the data entry and price update programs share: a new
// latest slot for the next date (the oldest slot is reused, so the ring keeps its size), the
// step back that undoes it, and the extension of the ring up to a date.
#pragma once

#include "common/data/history_format.h"

namespace qk {

// The oldest slot becomes the latest, dated `date`, with every other value 0. Returns it.
int advanceRing(PriceHistory& history, float date);
// Undoes advanceRing: the latest slot becomes the oldest again (its values are the caller's to
// restore).
void stepRingBack(PriceHistory& history);
// Adds slots dated with the next trading date after the latest slot (one period on, weekends
// skipped) while that date is not after `date`. Returns how many were added; none when the
// latest slot holds no date.
int extendRingTo(PriceHistory& history, float date);

}  // namespace qk
