// The parts of the chart around the bars: the axes, the price labels with their grid lines and
// ticks, the limit line and the volume labels.
#pragma once

#include "entry/chart_scales.h"
#include "platform/graphics_screen.h"

namespace qk::entry {

// Everything not drawn in an average's colour: axes, grid, bars, ticks, volume bars, text.
inline constexpr int kChartTextColour = 3;

// Whether row `y` lies strictly between 15 and 147, where averages and the limit line show.
bool insideChart(int y);

// The time axis (row 171, x 0 to 275) and the price axis (x 275, rows 16 to 171).
void drawAxes(GraphicsScreen& screen);

// Logarithmic scales: seven labels at lowest + (highest − lowest) × k ÷ 6, each on the row of
// its price (evenly spaced when the ratio is not formed), with a dotted grid line and a tick
// even where the value has no label. Linear: six labels at k ÷ 5 on rows 139, 115, ... 19; a
// value without a label has neither grid line nor tick.
void drawPriceLabels(GraphicsScreen& screen, const ChartScales& scales);

// The dotted line at the row of the limit's absolute value, when the scale is formed, the limit
// is at least 0.01 either way and its row lies within 16..146.
void drawLimitLine(GraphicsScreen& screen, const ChartScales& scales, float limit, int colour);

// "max=", the largest volume, "min=", the smallest on rows 19-22 at column 36, when the
// smallest volume is at least 1 and the largest at least 1 more.
void drawVolumeLabels(GraphicsScreen& screen, const ChartScales& scales);

}  // namespace qk::entry
