// Drawing the chart into the framebuffer: a view of 272 slots one pixel apart over a full daily
// history of 319 slots with a 10-day and a 50-day moving average, volumes that vary, holidays,
// on linear and on logarithmic scales. Goal: under 200 µs a drawing.
#include <benchmark/benchmark.h>

#include "bench/bench_data.h"
#include "common/moving_averages.h"
#include "entry/chart_draw.h"
#include "entry/entry_screen.h"

namespace qk {
namespace {

entry::EntryScreen chartedScreen(bool logarithmic) {
  entry::EntryScreen s;
  s.history = pricedDailyHistory(YearDay{106, 352});
  for (std::size_t i = 0; i < s.history.slots.size(); ++i) {
    HistorySlot& slot = s.history.slots[i];
    slot.volume = static_cast<float>(500 + (i * 7919) % 3000);
    if (i % 23 == 11) slot = HistorySlot{slot.date, 0, 0, 0, -1, 0, 0, 0};
  }
  s.history.header.averagePeriods = {10, 0, 50};
  recomputeAllAverages(s.history);
  if (logarithmic) s.history.header.optionField = "   N";
  s.selected.record.securityName = "INTL BUSINESS MACHINES";
  s.selected.record.symbol = "   IBM";
  s.selected.record.exchange = "NYSE";
  s.selected.record.earnings = 4;
  s.selected.record.dividend = 2;
  s.selected.record.goalLow = 60;
  s.selected.record.goalHigh = 80;
  s.selected.record.limitPrice = 45;
  return s;
}

void drawChartOf272Slots(benchmark::State& state) {
  const entry::EntryScreen s = chartedScreen(state.range(0) != 0);
  entry::ChartView view = entry::newChartView(s.history);
  entry::changeSpacing(view, s.history, 1);
  const entry::ChartColours colours = entry::chartColours('1');
  const entry::HoldingLines holding{"200 @ 12.50", "03-14-26"};
  GraphicsScreen screen;
  for (auto _ : state) {
    entry::ChartView drawn = view;
    entry::drawChart(screen, s, drawn, colours, holding);
    benchmark::DoNotOptimize(screen.pixel(0, 171));
  }
  if (view.count != 272) state.SkipWithError("the view does not hold 272 slots");
}
BENCHMARK(drawChartOf272Slots)->ArgName("log")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qk
