/*
 * Takes one dated record into the ring of a security's price slots. The entry point turns away
 * dates out of range and an empty ring, then the file's period picks the daily or the weekly way.
 * Both bring the ring up to the record's date first and then search it from the oldest slot,
 * changing prices only in a slot that was found.
 */
#include "update/history_merge.h"

#include "common/data/calendar.h"
#include "common/data/ring_steps.h"

namespace qk::update {

namespace {

float latestDate(const PriceHistory& history) {
  return slotAt(history, history.header.latestSlot).date;
}

void clearAverages(HistorySlot& slot) { slot.firstAverage = slot.middleAverage = slot.lastAverage = 0; }

MergeResult mergeDaily(PriceHistory& history, const HistoryRecord& record) {
  // A weekend day never gets a slot: it is passed over before the ring is extended for it.
  const std::optional<YearDay> day = yearDayOf(record.date);
  if (!day || weekday(*day) >= kSaturday) return MergeResult::kPassedOver;
  extendRingTo(history, record.date);
  // A record's date is a whole day number, such as 106013 for 13 January 2026, which a float holds
  // exactly, so it can be compared for equality.
  const std::optional<int> slot = findSlotFromOldest(history, [&](float date) { return date == record.date; });
  if (!slot) return MergeResult::kPassedOver;
  HistorySlot& s = slotAt(history, *slot);
  s.volume = record.values.volume;
  s.high = record.values.high;
  s.low = record.values.low;
  s.close = record.values.close;
  clearAverages(s);
  return MergeResult::kMerged;
}

MergeResult mergeWeekly(PriceHistory& history, const HistoryRecord& record) {
  // The week that holds the record may lie beyond the latest slot: add weeks until one does.
  while (latestDate(history) < record.date) {
    const std::optional<float> next = nextTradingDate(latestDate(history), history.header.period);
    // Without a next date the loop could not end; weeks added before this point stay in the ring.
    if (!next) return MergeResult::kPassedOver;
    advanceRing(history, *next);
  }
  const std::optional<int> slot = findSlotFromOldest(history, [&](float date) { return date >= record.date; });
  if (!slot) return MergeResult::kPassedOver;
  HistorySlot& s = slotAt(history, *slot);
  const ItemValues& v = record.values;
  if (v.high > s.high) s.high = v.high;
  // A slot's low of 0 would otherwise stay below every positive price.
  if (v.low < s.low || s.low <= 0) s.low = v.low;
  s.volume = s.volume >= 0 ? s.volume + v.volume : v.volume;
  // The record merged last gives the close, so a week's records need to come in date order.
  s.close = v.close;
  clearAverages(s);
  return MergeResult::kMerged;
}

}  // namespace

MergeResult mergeHistoryRecord(PriceHistory& history, const HistoryRecord& record, float beginning, float today) {
  // The empty ring is turned away here because the weekly way reads the latest slot at once.
  if (record.date < beginning || record.date > today || history.slots.empty()) return MergeResult::kPassedOver;
  return history.header.period > kDailyPeriod ? mergeWeekly(history, record) : mergeDaily(history, record);
}

}  // namespace qk::update
