/*
 * Labels the chart's time axis with ticks and dates. The view is first trimmed to start at a slot
 * with a close, and the caller's view changes with it; the label positions are then worked out
 * from the trimmed view.
 */
#include "entry/chart_dates.h"

#include <cstdio>

#include "common/data/calendar.h"
#include "entry/chart_plot.h"
#include "entry/chart_scales.h"

namespace qk::entry {

namespace {

constexpr int kTickEndRow = 174;
constexpr int kMonthDayRow = 23;
constexpr int kYearRow = 24;
constexpr int kColumnsPerLabel = 5;
constexpr int kLabelColumns = 33;

// The view from its first slot with a close on; the view itself when the right end is reached
// without one.
ChartView fromFirstClose(const PriceHistory& history, const ChartView& view) {
  ChartView moved = view;
  while (!hasClose(slotAt(history, moved.leftEnd))) {
    if (moved.leftEnd == view.rightEnd) return view;
    moved.leftEnd = nextSlot(moved.leftEnd, history.header.slotCount);
    // The count shrinks with each step, so that count - 1 remains the offset of the right end.
    --moved.count;
  }
  return moved;
}

void drawDateLabel(GraphicsScreen& screen, const HistorySlot& slot, int x, int tickColour) {
  drawColumn(screen, x, kTimeAxisRow, kTickEndRow, tickColour);
  const auto date = yearDayOf(slot.date);
  // A slot whose date cannot be decoded keeps its tick but gets no text.
  if (!date) return;
  const MonthDay monthDay = monthDayOf(*date);
  char monthDayText[8];
  std::snprintf(monthDayText, sizeof monthDayText, "%02d%02d", monthDay.month % 100, monthDay.day % 100);
  char yearText[4];
  std::snprintf(yearText, sizeof yearText, "%02d", (date->year + 1920) % 100);
  screen.print(kMonthDayRow, x / 8 + 1, monthDayText);
  screen.print(kYearRow, x / 8 + 2, yearText);
}

}  // namespace

void drawDateLabels(GraphicsScreen& screen, const PriceHistory& history, ChartView& view,
                    int tickColour) {
  view = fromFirstClose(history, view);
  const int n = history.header.slotCount;
  const int firstX = slotX(view, 0);
  // For firstX 40 this is (33 - 5) / 5 = 5 labels; at 0 or less only the right end is labelled.
  const int labels = (kLabelColumns - firstX / 8) / kColumnsPerLabel;
  if (labels > 0) {
    drawDateLabel(screen, slotAt(history, view.leftEnd), firstX, tickColour);
    for (int j = 1; j < labels; ++j) {
      // With 60 slots and 5 labels the offsets are 12, 24, 36 and 48. With fewer slots than labels
      // some offsets repeat, which redraws the same label in place.
      const int offset = j * view.count / labels;
      int slot = view.leftEnd;
      for (int step = 0; step < offset; ++step) slot = nextSlot(slot, n);
      drawDateLabel(screen, slotAt(history, slot), slotX(view, offset), tickColour);
    }
  }
  drawDateLabel(screen, slotAt(history, view.rightEnd), slotX(view, view.count - 1), tickColour);
}

}  // namespace qk::entry
