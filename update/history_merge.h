// Merging one record of a historical price import into the security's price history: a daily
// file takes it into the slot of its date, a weekly file into the week that ends on or after
// its date. A record dated after the latest slot first extends the ring.
#pragma once

#include <optional>

#include "common/data/history_format.h"
#include "update/history_record.h"

namespace qk::update {

// The first slot, from the oldest on, whose date passes `wanted`, or nothing. In the order of
// time the ring runs from the oldest slot to the last one, then from the first.
template <typename Wanted>
std::optional<int> findSlotFromOldest(const PriceHistory& history, Wanted wanted) {
  const int count = history.header.slotCount;
  if (count <= 0) return std::nullopt;
  const int oldest = chronologicalSlot(history.header, 1);
  const auto passes = [&](int slot) { return wanted(slotAt(history, slot).date); };
  for (int slot = oldest; slot <= count; ++slot)
    if (passes(slot)) return slot;
  for (int slot = 1; slot < oldest; ++slot)
    if (passes(slot)) return slot;
  return std::nullopt;
}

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
