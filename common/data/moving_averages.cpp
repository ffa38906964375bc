#include "common/data/moving_averages.h"

#include <array>

namespace qk {

namespace {

constexpr int kAverages = 3;

constexpr std::array<float HistorySlot::*, kAverages> kAverageOf = {
    &HistorySlot::firstAverage, &HistorySlot::middleAverage, &HistorySlot::lastAverage};

float& averageOf(HistorySlot& slot, int k) { return slot.*kAverageOf[static_cast<std::size_t>(k)]; }

// The slot after `slot` in a ring of `n` (1..n): kept here, inline, since the pass takes it for
// every slot and every average.
int following(int slot, int n) { return slot == n ? 1 : slot + 1; }

int slotCount(const PriceHistory& history) { return static_cast<int>(history.slots.size()); }

// The mean of `count` closes summing to `sum`, stored as a single.
float meanOf(double sum, int count) { return static_cast<float>(sum / count); }

// The sliding window of one average during the pass: the sum and count of the closes in it and
// the slot before its oldest close.
struct Window {
  double sum = 0;
  int count = 0;
  int trailing = 0;
  bool brokenBefore = false;  // an empty slot was passed: under-filled averages are cleared
};

// Moves the window's trailing slot on to the next slot with a close above 0 and takes that
// close out of the window. The window holds more closes than its period, so one is ahead.
void dropOldestClose(PriceHistory& history, Window& window) {
  const int n = slotCount(history);
  for (int step = 0; step < n; ++step) {
    window.trailing = following(window.trailing, n);
    const float close = slotAt(history, window.trailing).close;
    if (close > 0) {
      window.sum -= close;
      --window.count;
      return;
    }
  }
}

}  // namespace

void computeLatestAverages(PriceHistory& history) {
  const int n = slotCount(history);
  if (n == 0) return;
  const std::array<std::int16_t, kAverages>& periods = history.header.averagePeriods;
  std::array<double, kAverages> sums{};
  std::array<int, kAverages> counts{};
  const auto wantsMore = [&] {
    for (int k = 0; k < kAverages; ++k) {
      if (counts[k] < periods[k]) return true;
    }
    return false;
  };

  int slot = history.header.latestSlot;
  for (int step = 0; step < n && wantsMore(); ++step, slot = previousSlot(slot, n)) {
    const float close = slotAt(history, slot).close;
    if (close < 0) continue;
    if (close == 0) break;
    for (int k = 0; k < kAverages; ++k) {
      if (counts[k] < periods[k]) {
        sums[k] += close;
        ++counts[k];
      }
    }
  }

  HistorySlot& latest = slotAt(history, history.header.latestSlot);
  for (int k = 0; k < kAverages; ++k) {
    if (periods[k] > 0 && counts[k] >= periods[k]) averageOf(latest, k) = meanOf(sums[k], counts[k]);
  }
}

void recomputeAllAverages(PriceHistory& history) {
  const int n = slotCount(history);
  if (n == 0) return;
  const std::array<std::int16_t, kAverages>& periods = history.header.averagePeriods;
  const int latest = history.header.latestSlot;
  // Each trailing slot starts at the latest, so that its first move lands on the oldest.
  std::array<Window, kAverages> windows{};
  for (Window& window : windows) window.trailing = latest;

  for (int i = following(latest, n), position = 1; position <= n; i = following(i, n), ++position) {
    HistorySlot& slot = slotAt(history, i);
    if (slot.close > 0) {
      for (int k = 0; k < kAverages; ++k) {
        const int period = periods[static_cast<std::size_t>(k)];
        if (period <= 0) continue;
        Window& window = windows[static_cast<std::size_t>(k)];
        window.sum += slot.close;
        ++window.count;
        if (window.count > period) dropOldestClose(history, window);
        if (window.count >= period) {
          averageOf(slot, k) = meanOf(window.sum, window.count);
        } else if (window.brokenBefore) {
          averageOf(slot, k) = 0;
        }
      }
    } else if (slot.close == 0) {
      for (int k = 0; k < kAverages; ++k) {
        windows[static_cast<std::size_t>(k)] = Window{0, 0, i, true};
        averageOf(slot, k) = 0;
      }
    }
  }
}

}  // namespace qk
