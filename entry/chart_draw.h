// Draws the price chart of the present view on the graphics screen: title and header figures,
// axes, price labels and grid, the bars with their close ticks, the moving averages, volume
// bars and labels, the limit line, date labels and the portfolio holding.
#pragma once

#include <optional>
#include <string>

#include "entry/chart_view.h"
#include "entry/entry_screen.h"
#include "platform/graphics_screen.h"

namespace qk::entry {

// The colours of one graphics colour scheme (the settings digit `graphicsScheme`).
struct ChartColours {
  int background = 0;    // PC colour 0-15
  int palette = 1;       // 0 or 1
  int firstAverage = 3;  // colour number 1-3, also the limit line's
  int lastAverage = 3;   // colour number 1-3, also the date ticks'
  bool colourSignal = false;
  bool operator==(const ChartColours&) const = default;
};

// The scheme of digit "0".."4"; any other character counts as "0".
ChartColours chartColours(char graphicsScheme);

// The two text rows of the portfolio holding (rows 3 and 4 at column 1), when there is one to
// show: "200 @ 12.50" and the date of the last purchase counted, "03-14-26".
struct HoldingLines {
  std::string shares;
  std::string date;
};

// Sets `screen`'s background, palette and colour signal from `colours`.
void applyChartColours(GraphicsScreen& screen, const ChartColours& colours);

// Clears `screen` and draws the chart of `view` over `s.history` for `s.security()`. The
// header figures (row 2), the limit line and the holding appear only when the view ends at the
// latest slot; `holding` is what the caller has for that case. The date labels may move the
// view's left end forward past slots without a close (and shorten its count).
void drawChart(GraphicsScreen& screen, const EntryScreen& s, ChartView& view,
               const ChartColours& colours, const std::optional<HoldingLines>& holding);

}  // namespace qk::entry
