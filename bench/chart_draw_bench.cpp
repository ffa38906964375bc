// Drawing the chart into the framebuffer: a view of 272 slots one pixel apart over a full daily
// history of 319 slots with a 10-day and a 50-day moving average, volumes that vary, holidays,
// on linear and on logarithmic scales. Goal: under 200 µs a drawing.
#include <benchmark/benchmark.h>

#include "bench/charted_screen.h"
#include "entry/chart_draw.h"

namespace qk {
namespace {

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
