// Merging one record of a historical price import into the security's price history: a daily
// file takes it into the slot of its date, a weekly file into the week that ends on or after
// its date. A record dated after the latest slot first extends the ring.
#pragma once

#include "common/history_format.h"
#include "update/history_record.h"

namespace qk::update {

enum class MergeResult { kMerged, kPassedOver };

// Records dated before `beginning` or after `today` are passed over, and so is a daily record
// whose date no slot has or gets (a weekend, a date before the oldest slot, a weekday missing
// between the slots). The slot merged into loses its moving averages.
//
// Daily: volume, high, low and close are replaced. Weekly: the high and low widen to the
// record's (a low not above 0 is replaced), the volume adds up (a negative one is replaced), the
// close is the record's.
MergeResult mergeHistoryRecord(PriceHistory& history, const HistoryRecord& record, float beginning, float today);

}  // namespace qk::update
