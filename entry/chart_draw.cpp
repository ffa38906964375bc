/*
 * Composes the whole chart by calling the drawing helpers in turn on a cleared screen. One set of
 * scales, computed from the view, is shared by the price labels, bars, limit line and volume
 * labels so that they agree. Figures that describe the present state are drawn only when the view
 * ends at the latest slot.
 */
#include "entry/chart_draw.h"

#include "entry/chart_dates.h"
#include "entry/chart_frame.h"
#include "entry/chart_labels.h"
#include "entry/chart_plot.h"
#include "entry/chart_scales.h"
#include "entry/header_figures.h"
#include "entry/scale_command.h"

namespace qk::entry {

namespace {

constexpr std::size_t kNameLength = 24;

// Row 1: the name from column 1, the ticker and the exchange in brackets ending at column 40.
void drawTitle(GraphicsScreen& screen, const IndexRecord& security) {
  // Cut and then padded to exactly 24 characters.
  std::string name = security.securityName.substr(0, kNameLength);
  name.resize(kNameLength, ' ');
  screen.print(1, 1, name);
  std::string ticker = security.symbol;
  const std::string exchange = exchangeWithoutBlanks(security);
  if (!exchange.empty()) ticker += "(" + exchange + ")";
  // Right-aligned by length: a text of 6 characters starts at column 35 and ends at 40.
  screen.print(1, kGraphicsTextColumns + 1 - static_cast<int>(ticker.size()), ticker);
}

// Row 2: P/E, yield, the returns when they are shown and the limit price when it has a label.
void drawHeaderFigures(GraphicsScreen& screen, const EntryScreen& s) {
  // Uses the latest close whatever the view shows, which is why the caller checks the right end
  // first.
  const HeaderFigures figures = headerFigures(s.slot(s.latestSlot()).close, s.security());
  screen.print(2, 1, "PE=" + priceEarningsText(figures.priceEarnings));
  screen.print(2, 9, "Y=" + yieldText(figures.yield));
  if (returnsShown(figures)) screen.print(2, 16, returnsText(figures));
  if (const auto limit = limitLabel(s.security().limitPrice)) screen.print(2, limit->column, limit->text);
}

}  // namespace

void drawChart(GraphicsScreen& screen, const EntryScreen& s, ChartView& view,
               const ChartColours& colours, const std::optional<HoldingLines>& holding) {
  screen.clear();
  const bool atLatest = view.rightEnd == s.latestSlot();
  drawTitle(screen, s.security());
  if (atLatest) drawHeaderFigures(screen, s);
  const ChartScales scales = chartScales(s.history, view, logScales(s.history.header));
  drawAxes(screen);
  drawPriceLabels(screen, scales);
  drawSlots(screen, s.history, view, scales, colours);
  if (atLatest) drawLimitLine(screen, scales, s.security().limitPrice, colours.firstAverage);
  drawVolumeLabels(screen, scales);
  // Comes after the scales and bars because it may shorten the view; earlier, they would be worked
  // out from fewer slots. The right end stays put, so atLatest still holds below.
  drawDateLabels(screen, s.history, view, colours.lastAverage);
  if (atLatest && holding) {
    screen.print(3, 1, holding->shares);
    screen.print(4, 1, holding->date);
  }
}

}  // namespace qk::entry
