// The view of the price chart: which slots of the history ring are shown and how far apart, and
// how the chart keys change it. Slots are ring slot numbers 1..N; the view runs from the left
// end to the right end in chronological order, wrapping past slot N.
#pragma once

#include "common/data/history_format.h"

namespace qk::entry {

// The width in pixels that the slots of the chart share.
inline constexpr int kChartWidth = 272;

struct ChartView {
  int rightEnd = 1;  // ring slot of the latest date shown
  int leftEnd = 1;   // ring slot of the earliest date shown
  int count = 1;     // slots from the left end to the right end
  int spacing = 10;  // pixels per slot, 1..10
  bool operator==(const ChartView&) const = default;
};

// The number of slots that fit at `spacing`: 272 ÷ spacing rounded down.
int viewCapacity(int spacing);

// The default view: the latest dates at the right, never fewer than one slot, spaced as widely
// as the data allows (10 down to 3 pixels).
ChartView newChartView(const PriceHistory& history);

// The digit keys (spacing 1..10, the key 0 is 10). False, and the view unchanged, when
// `spacing` is the present one (the key beeps).
bool changeSpacing(ChartView& view, const PriceHistory& history, int spacing);

// + (later dates) and − (earlier dates). False, and the view unchanged, when the whole ring
// fits or the view is already at that end (the key beeps).
bool showLaterDates(ChartView& view, const PriceHistory& history);
bool showEarlierDates(ChartView& view, const PriceHistory& history);

}  // namespace qk::entry
