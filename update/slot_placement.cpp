/*
 * Chooses the slot that takes a security's current prices and changes the history in memory only;
 * the caller writes the file. placeCurrentPrices compares the update date with the latest slot,
 * then either leaves the work to fillOlderSlot or extends the ring and fills its latest slot.
 */
#include "update/slot_placement.h"

#include "common/data/moving_averages.h"
#include "common/data/ring_steps.h"

namespace qk::update {

namespace {

void fill(HistorySlot& slot, const CurrentPrices& row) {
  slot.volume = row.volume;
  slot.high = row.high;
  slot.low = row.low;
  slot.close = row.price;
  slot.firstAverage = slot.middleAverage = slot.lastAverage = 0;
}

Placement fillOlderSlot(PriceHistory& history, const CurrentPrices& row, float updateDate) {
  const int n = history.header.slotCount;
  const int latest = history.header.latestSlot;
  for (int slot = previousSlot(latest, n); slot != latest; slot = previousSlot(slot, n)) {
    HistorySlot& s = slotAt(history, slot);
    if (s.date > updateDate) continue;
    // An older slot keeps its price even against a new one. Past this test, equal closes mean the
    // same holiday or both zero.
    if (s.close > 0) return Placement::kKeptPrice;
    if (s.close == row.price) return Placement::kPassedOver;
    fill(s, row);
    recomputeAllAverages(history);
    return Placement::kFilledOlder;
  }
  return Placement::kPassedOver;
}

}  // namespace

std::optional<float> previousPrice(const PriceHistory& history, float updateDate) {
  const int n = history.header.slotCount;
  const int latest = history.header.latestSlot;
  int slot = latest;
  do {
    const HistorySlot& s = slotAt(history, slot);
    if (s.close == 0) return std::nullopt;
    // The first price met decides: if it is dated too late, no older one is sought. A negative
    // close passes both tests and the walk goes on.
    if (s.close > 0) return s.date <= updateDate ? std::optional<float>(s.close) : std::nullopt;
    slot = previousSlot(slot, n);
  } while (slot != latest);
  return std::nullopt;
}

Placement placeCurrentPrices(PriceHistory& history, const CurrentPrices& row, float updateDate) {
  if (history.slots.empty()) return Placement::kPassedOver;
  if (slotAt(history, history.header.latestSlot).date > updateDate) return fillOlderSlot(history, row, updateDate);
  extendRingTo(history, updateDate);
  HistorySlot& target = slotAt(history, history.header.latestSlot);
  // Here a real price may replace another: 43 overwrites 42.5, but -1 leaves it.
  if (row.price <= 0 && target.close > 0) return Placement::kKeptPrice;
  fill(target, row);
  // A holiday keeps the zero averages set by fill.
  if (row.price > 0) computeLatestAverages(history);
  return Placement::kFilledLatest;
}

}  // namespace qk::update
