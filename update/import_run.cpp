#include "update/import_run.h"

#include <optional>

namespace qk::update {

namespace {

// The week a weekly record goes into when the history already reaches its date: the first
// slot from the oldest on dated on or after it. Nothing when the ring must grow first (the
// week then starts empty).
std::optional<int> weekOf(const PriceHistory& history, float date) {
  return findSlotFromOldest(history, [date](float slotDate) { return slotDate >= date; });
}

MergeResult mergeWeeklyRecord(ImportRun& run, PriceHistory& history, const HistoryRecord& record) {
  if (record.date < run.beginning || record.date > run.today) return MergeResult::kPassedOver;
  if (record.date < slotAt(history, oldestSlot(history.header)).date - 6) return MergeResult::kPassedOver;
  std::optional<int> week = weekOf(history, record.date);
  std::optional<float> keptClose;
  if (week) {
    HistorySlot& slot = slotAt(history, *week);
    const auto seen = run.latestRecordOfWeek.find(slot.date);
    if (seen == run.latestRecordOfWeek.end()) {
      // What an earlier import left in this week is replaced, not added to.
      slot.volume = slot.high = slot.low = 0;
    } else if (record.date < seen->second) {
      keptClose = slot.close;
    }
  }
  const MergeResult result = mergeHistoryRecord(history, record, run.beginning, run.today);
  if (result != MergeResult::kMerged) return result;
  if (!week) week = weekOf(history, record.date);
  if (week) {
    HistorySlot& slot = slotAt(history, *week);
    if (keptClose) slot.close = *keptClose;
    float& latest = run.latestRecordOfWeek[slot.date];
    if (record.date > latest) latest = record.date;
  }
  return result;
}

// A daily record dated before the oldest slot never finds its slot: it is passed over before
// the ring is searched, so that the years of a long file before the history cost little.
MergeResult mergeDailyRecord(const ImportRun& run, PriceHistory& history, const HistoryRecord& record) {
  if (record.date < slotAt(history, oldestSlot(history.header)).date) return MergeResult::kPassedOver;
  return mergeHistoryRecord(history, record, run.beginning, run.today);
}

}  // namespace

MergeResult mergeImportRecord(ImportRun& run, PriceHistory& history, const HistoryRecord& record) {
  if (history.slots.empty()) return MergeResult::kPassedOver;
  const MergeResult result = history.header.period > kDailyPeriod ? mergeWeeklyRecord(run, history, record)
                                                                   : mergeDailyRecord(run, history, record);
  if (result == MergeResult::kMerged) ++run.merged;
  return result;
}

}  // namespace qk::update
