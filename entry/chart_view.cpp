#include "entry/chart_view.h"

#include <algorithm>

#include "entry/chart_scales.h"

namespace qk::entry {

namespace {

constexpr int kWidestSpacing = 10;
constexpr int kNarrowestDefaultSpacing = 3;

int slotCount(const PriceHistory& history) { return history.header.slotCount; }

// The slot `steps` after `slot` (before it for a negative number), wrapping around the ring.
int slotAfter(int slot, int steps, int n) {
  const int offset = ((slot - 1 + steps) % n + n) % n;
  return offset + 1;
}

// Chronological position of `slot`: 1 for the oldest slot .. N for the latest.
int positionOf(const PriceHistory& history, int slot) {
  const int n = slotCount(history);
  return ((slot - oldestSlot(history.header)) % n + n) % n + 1;
}

// The left end of a view of `count` slots ending at `rightEnd`.
int leftEndFor(int rightEnd, int count, int n) { return slotAfter(rightEnd, 1 - count, n); }

}  // namespace

int viewCapacity(int spacing) { return kChartWidth / std::clamp(spacing, 1, kWidestSpacing); }

ChartView newChartView(const PriceHistory& history) {
  const int n = slotCount(history);
  const int latest = history.header.latestSlot;
  ChartView view;
  // Slots without a close before the first one with a close are left out; the latest slot
  // always counts, so the view has at least one slot.
  view.count = n;
  for (int slot = oldestSlot(history.header);
       slot != latest && !hasClose(slotAt(history, slot));
       slot = nextSlot(slot, n)) {
    --view.count;
  }
  view.spacing = kWidestSpacing;
  while (viewCapacity(view.spacing) < view.count && view.spacing > 1) --view.spacing;
  view.spacing = std::max(view.spacing, kNarrowestDefaultSpacing);
  view.count = std::min(view.count, viewCapacity(view.spacing));
  view.rightEnd = latest;
  view.leftEnd = leftEndFor(latest, view.count, n);
  return view;
}

bool changeSpacing(ChartView& view, const PriceHistory& history, int spacing) {
  if (spacing == view.spacing) return false;
  const int n = slotCount(history);
  const int capacity = viewCapacity(spacing);
  view.spacing = spacing;
  if (n <= capacity) {
    view.count = n;
    view.rightEnd = history.header.latestSlot;
    view.leftEnd = oldestSlot(history.header);
    return true;
  }
  view.count = capacity;
  if (positionOf(history, view.rightEnd) < capacity) {
    view.leftEnd = oldestSlot(history.header);
    view.rightEnd = slotAfter(view.leftEnd, capacity - 1, n);
  } else {
    view.leftEnd = leftEndFor(view.rightEnd, capacity, n);
  }
  return true;
}

bool showLaterDates(ChartView& view, const PriceHistory& history) {
  const int n = slotCount(history);
  const int capacity = viewCapacity(view.spacing);
  if (capacity >= n || view.rightEnd == history.header.latestSlot) return false;
  const int step = std::min(capacity * 8 / 10, n - positionOf(history, view.rightEnd));
  view.count = capacity;
  view.rightEnd = slotAfter(view.rightEnd, step, n);
  view.leftEnd = leftEndFor(view.rightEnd, capacity, n);
  return true;
}

bool showEarlierDates(ChartView& view, const PriceHistory& history) {
  const int n = slotCount(history);
  const int capacity = viewCapacity(view.spacing);
  if (capacity >= n) return false;
  const int leftEnd = leftEndFor(view.rightEnd, capacity, n);
  if (leftEnd == oldestSlot(history.header)) return false;
  const int step = std::min(capacity * 8 / 10, positionOf(history, leftEnd) - 1);
  view.count = capacity;
  view.leftEnd = slotAfter(leftEnd, -step, n);
  view.rightEnd = slotAfter(view.leftEnd, capacity - 1, n);
  return true;
}

}  // namespace qk::entry
