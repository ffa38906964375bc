// The arithmetic of a stock split or a distribution: the adjustment ratio applied to the prices
// recorded before the event (volumes are divided by it), the previous close that a distribution
// is measured against, and the rescaled index values with the limits of their 16-bit fields.
#pragma once

#include <optional>

#include "common/data/history_format.h"
#include "common/data/index_format.h"

namespace qk::entry {

// A split of `first` new shares for `second` old ones: second ÷ first (2/3 for 3-for-2, above 1
// for a reverse split).
float splitRatio(float first, float second);
// A distribution of `amount` dollars on the basis price `basis`: 1 ÷ (amount ÷ basis + 1).
float distributionRatio(float amount, float basis);

// The close of the first slot before `selectedSlot` that is not a holiday, looking back no
// further than the oldest slot. Nothing when the selected slot is the oldest, when only holidays
// lie before it, or when that slot holds no close.
std::optional<float> previousClose(const PriceHistory& history, int selectedSlot);

// Every slot from the oldest up to, not including, `selectedSlot` whose close is above 0:
// volume ÷ ratio; high, low and close × ratio; each moving average above 0 × ratio. Holidays
// and empty slots are left alone; on the oldest slot (or a slot outside the ring) nothing
// changes.
void adjustOlderSlots(PriceHistory& history, int selectedSlot, float ratio);

// The dividend, earnings, limit price and price goals of an index record × ratio, each rounded
// to its field's scale (cents; 1/32 dollar for the limit and the goals). A value that no longer
// fits its field becomes 0: a dividend above 327.67, earnings beyond ±327.67, a limit beyond
// ±1023.875; when either goal exceeds 1023.875 both become 0.
void adjustIndexValues(IndexRecord& record, float ratio);

}  // namespace qk::entry
