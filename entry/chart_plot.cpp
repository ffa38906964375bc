/*
 * Turns the slots of a view into pixels. drawSlots follows the ring from the view's left end,
 * gives each slot with a drawable price to the bar and average painters, and each slot that is not
 * a holiday to the volume painter. Rows come from a ChartScales worked out beforehand for the same
 * view. The last average's previous point is the one thing carried from slot to slot.
 */
#include "entry/chart_plot.h"

#include <algorithm>
#include <optional>

#include "entry/chart_frame.h"

namespace qk::entry {

namespace {

// At spacing 10 with 27 slots, x runs from 273 - 270 = 3 for j = 0 to 263 for j = 26.
constexpr int kSlotsEndX = 273;

// The point the last average's line goes on from, none after a break.
using LinePoint = std::optional<PixelPosition>;

}  // namespace

void drawColumn(GraphicsScreen& screen, int x, int y1, int y2, int colour) {
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), kGraphicsHeight - 1);
  for (int y = top; y <= bottom; ++y) screen.point(x, y, colour);
}

namespace {

void drawPriceBar(GraphicsScreen& screen, int x, const ChartScales& scales, const HistorySlot& slot) {
  const int low = priceRow(scales, drawnLow(slot));
  const int high = priceRow(scales, slot.high);
  // A bar without height is widened by a row each way: low and high both on row 80 fill rows 79 to
  // 81.
  if (low == high) {
    drawColumn(screen, x, low - 1, low + 1, kChartTextColour);
  } else {
    drawColumn(screen, x, low, high, kChartTextColour);
  }
  const int close = priceRow(scales, slot.close);
  screen.point(x, close, kChartTextColour);
  screen.point(x + 1, close, kChartTextColour);
}

void drawFirstAverage(GraphicsScreen& screen, int x, const ChartScales& scales, float average,
                      int colour) {
  // Written as a negated comparison so that an average that is not a number is rejected too.
  if (!(average >= kLeastPrice)) return;
  const int y = priceRow(scales, average);
  if (!insideChart(y)) return;
  screen.point(x - 1, y, colour);
  screen.point(x, y, colour);
}

void drawLastAverage(GraphicsScreen& screen, int x, const ChartScales& scales, float average,
                     int colour, LinePoint& previous) {
  if (!(average >= kLeastPrice)) {
    previous.reset();
    return;
  }
  const PixelPosition point{x, priceRow(scales, average)};
  if (previous && insideChart(previous->y) && insideChart(point.y))
    screen.line(previous->x, previous->y, point.x, point.y, colour);
  // Kept even when it lies outside the chart, so the segment leaving it is skipped as well.
  previous = point;
}

void drawVolumeBar(GraphicsScreen& screen, int x, const ChartScales& scales, float volume) {
  // An unformed logarithmic scale would divide by a step of 0; an unformed linear one merely puts
  // the bar's top on the time axis.
  const bool shown = scales.logarithmic ? scales.volumeFormed() && volume >= kLeastVolume : volume >= 1;
  if (shown) drawColumn(screen, x, kTimeAxisRow, volumeRow(scales, volume), kChartTextColour);
}

}  // namespace

int slotX(const ChartView& view, int j) { return kSlotsEndX - view.spacing * view.count + view.spacing * j; }

void drawSlots(GraphicsScreen& screen, const PriceHistory& history, const ChartView& view,
               const ChartScales& scales, const ChartColours& colours) {
  LinePoint previous;
  int slot = view.leftEnd;
  for (int j = 0; j < view.count; ++j, slot = nextSlot(slot, history.header.slotCount)) {
    const HistorySlot& shown = slotAt(history, slot);
    if (shown.close < 0) continue;  // a holiday
    const int x = slotX(view, j);
    if (shown.close >= kLeastPrice && (scales.priceFormed() || !scales.logarithmic)) {
      drawPriceBar(screen, x, scales, shown);
      drawFirstAverage(screen, x, scales, shown.firstAverage, colours.firstAverage);
      drawLastAverage(screen, x, scales, shown.lastAverage, colours.lastAverage, previous);
    } else {
      previous.reset();
    }
    drawVolumeBar(screen, x, scales, shown.volume);
  }
}

}  // namespace qk::entry
