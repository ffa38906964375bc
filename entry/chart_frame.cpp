/*
 * Draws the fixed surroundings of the bars: axes, price grid, limit line and volume labels.
 * Heights come from the ChartScales passed in, through priceRow where a price has to sit at its
 * true row and through evenRow where labels are simply spread out. The limit line is also held to
 * the rows accepted by insideChart.
 */
#include "entry/chart_frame.h"

#include <cmath>

#include "entry/chart_labels.h"

namespace qk::entry {

namespace {

constexpr int kPriceAxisX = 275;
constexpr int kPriceAxisTop = 16;
constexpr int kLabelColumn = 36;
constexpr int kGridEnd = 270;
constexpr int kGridStep = 6;
constexpr int kLimitLineEnd = 272;
constexpr int kLimitLineStep = 2;
// Averages and the limit line show only on rows strictly between these.
constexpr int kAboveChart = 15;
constexpr int kBelowChart = 147;

void drawDottedRow(GraphicsScreen& screen, int y, int lastX, int step, int colour) {
  for (int x = 0; x <= lastX; x += step) screen.point(x, y, colour);
}

// The label (when there is one), the dotted grid line and the tick of one price at row `y`.
void drawPriceMark(GraphicsScreen& screen, int y, const std::optional<std::string>& label) {
  // Text rows are 8 pixels high and count from 1, so y = 139 falls in text row 18.
  if (label) screen.print(static_cast<int>(std::floor(y / 8.0)) + 1, kLabelColumn, *label);
  drawDottedRow(screen, y, kGridEnd, kGridStep, kChartTextColour);
  screen.line(kPriceAxisX - 1, y, kPriceAxisX + 1, y, kChartTextColour);
}

double labelPrice(const ChartScales& scales, int k, int parts) {
  // Steps are equal in price even on a logarithmic scale, where the rows therefore come out
  // uneven. From 10 to 40, k = 3 of 6 is 25.
  return scales.lowest + (scales.highest - scales.lowest) * k / parts;
}

// The row of the k-th of `parts` evenly spaced labels.
int evenRow(int k, int parts) {
  // The cast matters: k / parts in integers would be 0 for each k below parts. Rows count
  // downwards, so a higher k gives a smaller y.
  return kLowestPriceRow - roundedCoordinate(static_cast<double>(k) / parts * kPriceRows);
}

}  // namespace

bool insideChart(int y) { return y > kAboveChart && y < kBelowChart; }

void drawAxes(GraphicsScreen& screen) {
  screen.line(0, kTimeAxisRow, kPriceAxisX, kTimeAxisRow, kChartTextColour);
  screen.line(kPriceAxisX, kPriceAxisTop, kPriceAxisX, kTimeAxisRow, kChartTextColour);
}

void drawPriceLabels(GraphicsScreen& screen, const ChartScales& scales) {
  if (scales.logarithmic) {
    constexpr int kParts = 6;
    for (int k = 0; k <= kParts; ++k) {
      const double price = labelPrice(scales, k, kParts);
      // Without a formed price scale a price has no row of its own, so the labels fall back to
      // even spacing.
      const int y = scales.priceFormed() ? priceRow(scales, price) : evenRow(k, kParts);
      drawPriceMark(screen, y, priceLabel(price));
    }
    return;
  }
  constexpr int kParts = 5;
  for (int k = 0; k <= kParts; ++k) {
    const auto label = priceLabel(labelPrice(scales, k, kParts));
    if (label) drawPriceMark(screen, evenRow(k, kParts), label);
  }
}

void drawLimitLine(GraphicsScreen& screen, const ChartScales& scales, float limit, int colour) {
  const float absolute = std::fabs(limit);
  // The negated comparison also turns away a limit that is not a number, which would pass a plain
  // "less than" test.
  if (!scales.priceFormed() || scales.lowest < kLeastPrice || !(absolute >= kLeastPrice)) return;
  const int y = priceRow(scales, absolute);
  // A limit beyond the shown prices gets a row outside the chart and is left out, not drawn at the
  // edge.
  if (insideChart(y)) drawDottedRow(screen, y, kLimitLineEnd, kLimitLineStep, colour);
}

void drawVolumeLabels(GraphicsScreen& screen, const ChartScales& scales) {
  // Written as a negation so that a difference that is not a number also prints nothing. Equal
  // volumes, such as 50 and 50, get no labels.
  if (scales.smallestVolume < 1 || !(scales.largestVolume - scales.smallestVolume >= 1)) return;
  screen.print(19, kLabelColumn, "max=");
  screen.print(20, kLabelColumn, volumeLabel(scales.largestVolume));
  screen.print(21, kLabelColumn, "min=");
  screen.print(22, kLabelColumn, volumeLabel(scales.smallestVolume));
}

}  // namespace qk::entry
