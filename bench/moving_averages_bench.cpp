// Recompute-all of the three moving averages over a full 319-slot history, against the floor of
// one plain pass over the same slots that sums their closes.
#include <benchmark/benchmark.h>

#include "common/data/moving_averages.h"

namespace qk {
namespace {

PriceHistory fullRing() {
  PriceHistory history;
  history.header.slotCount = kMaxHistorySlots;
  history.header.latestSlot = 100;  // the pass crosses the end of the ring
  history.header.averagePeriods = {10, 50, 200};
  history.slots.resize(kMaxHistorySlots);
  float price = 20.0F;
  int day = 0;
  for (HistorySlot& slot : history.slots) {
    price += (++day % 7 < 4) ? 0.125F : -0.0625F;
    slot.close = day % 23 == 0 ? -1.0F : price;  // a holiday now and then
  }
  return history;
}

void BM_PlainPassOverTheSlots(benchmark::State& state) {
  PriceHistory history = fullRing();
  for (auto _ : state) {
    float sum = 0;
    for (int position = 1; position <= kMaxHistorySlots; ++position) {
      sum += history.slots[static_cast<std::size_t>(chronologicalSlot(history.header, position) - 1)].close;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kMaxHistorySlots);
}
BENCHMARK(BM_PlainPassOverTheSlots);

void BM_RecomputeAllAverages(benchmark::State& state) {
  PriceHistory history = fullRing();
  for (auto _ : state) {
    recomputeAllAverages(history);
    benchmark::DoNotOptimize(history.slots.data());
  }
  state.SetItemsProcessed(state.iterations() * kMaxHistorySlots);
}
BENCHMARK(BM_RecomputeAllAverages);

}  // namespace
}  // namespace qk
