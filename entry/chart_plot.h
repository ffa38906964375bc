// The slots of the chart: for each shown slot its price bar with the close tick, the first
// average as a dash, the last average as a line with its breaks, and the volume bar.
#pragma once

#include "common/data/history_format.h"
#include "entry/chart_draw.h"
#include "entry/chart_scales.h"
#include "entry/chart_view.h"
#include "platform/graphics_screen.h"

namespace qk::entry {

// The x of slot j of the view (j = 0 at the left end): 273 − spacing × count + spacing × j.
int slotX(const ChartView& view, int j);

// The vertical line at x from row y1 to row y2, both included, as much of it as is on the
// screen: the line of the screen without its general stepping, for the chart's many bars.
void drawColumn(GraphicsScreen& screen, int x, int y1, int y2, int colour);

// Draws every slot of `view`. A holiday (close below 0) draws nothing and leaves the last
// average's line whole; a slot without a close of at least 0.01 (or, on logarithmic scales,
// any slot while the price ratio is not formed) breaks the line and shows only its volume.
void drawSlots(GraphicsScreen& screen, const PriceHistory& history, const ChartView& view,
               const ChartScales& scales, const ChartColours& colours);

}  // namespace qk::entry
