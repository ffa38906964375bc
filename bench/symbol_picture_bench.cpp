// The chart as symbols at 80x25: what SymbolPicture::update costs and sends for a chart-like
// picture (272 price bars one pixel apart with close ticks, two averages, volume bars, grid
// lines and labels). "bytes" is the average number of bytes an update sends. Goal: under 16 ms
// from a chart key to the last byte, so well under that for the update itself.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/graphics_screen.h"
#include "platform/symbol_picture.h"

namespace qk {
namespace {

// The chart of 272 slots from slot `first` of an invented history, on blue with palette 1.
GraphicsScreen chartPicture(int first) {
  GraphicsScreen screen;
  screen.setBackground(1);
  screen.setPalette(1);
  constexpr int kLeft = 44;
  constexpr int kSlots = 272;
  const auto price = [](int slot) { return 100.0 + 30.0 * std::sin(slot / 17.0) + slot % 7; };
  const auto y = [](double value) { return static_cast<int>(150 - (value - 60.0) * 1.4); };
  for (int grid = 20; grid <= 140; grid += 20) {
    for (int x = kLeft; x < kGraphicsWidth; x += 4) screen.point(x, grid, 3);
  }
  screen.line(kLeft - 1, 10, kLeft - 1, 199, 3);
  screen.line(kLeft - 1, 152, kGraphicsWidth - 1, 152, 3);
  int average10 = -1;
  int average50 = -1;
  for (int i = 0; i < kSlots; ++i) {
    const int slot = first + i;
    const int x = kLeft + i;
    const double close = price(slot);
    screen.line(x, y(close + 3 + slot % 5), x, y(close - 3 - slot % 4), 1);
    screen.point(x + 1, y(close), 1);
    const int next10 = y(close - 2 + std::sin(slot / 5.0));
    const int next50 = y(close + 6 * std::cos(slot / 40.0));
    if (average10 >= 0 && i % 2 == 0) screen.line(x - 1, average10, x, next10, 2);
    if (average50 >= 0) screen.line(x - 1, average50, x, next50, 3);
    average10 = next10;
    average50 = next50;
    screen.line(x, 199, x, 199 - (slot * 7919) % 30, 2);
  }
  screen.print(1, 1, "INTL BUSINESS MACHINES  NYSE   IBM");
  screen.print(2, 1, "PE=12.5  YLD=2.1%  LIMIT=45.000");
  for (int label = 0; label < 7; ++label) {
    screen.print(3 + label * 3, 1, std::to_string(130 - label * 10) + ".00");
  }
  screen.print(21, 6, "01-02  02-03  03-06  04-07  05-08");
  screen.print(25, 1, "-  +  1-9  E  P  X=eXit  Q=Quit  H=Help");
  return screen;
}

void countBytes(benchmark::State& state, std::size_t bytes) {
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

SymbolCanvas canvasOf(const benchmark::State& state) {
  return {80, 25, static_cast<SymbolCanvas::Colours>(state.range(0))};
}

// The first picture of a new SymbolPicture: every cell content new to libchafa.
void symbolPictureFirst(benchmark::State& state) {
  const GraphicsScreen screen = chartPicture(0);
  std::size_t bytes = 0;
  for (auto _ : state) {
    SymbolPicture picture(canvasOf(state));
    bytes += picture.update(screen).size();
  }
  countBytes(state, bytes);
}

// The whole picture, as after the terminal was cleared.
void symbolPictureFromNothing(benchmark::State& state) {
  const GraphicsScreen screen = chartPicture(0);
  SymbolPicture picture(canvasOf(state));
  std::size_t bytes = 0;
  for (auto _ : state) {
    picture.forget();
    bytes += picture.update(screen).size();
  }
  countBytes(state, bytes);
}

// Updates that go from one picture to the other and back, the second shown before.
void alternate(benchmark::State& state, const GraphicsScreen& first, const GraphicsScreen& second) {
  const GraphicsScreen* screens[] = {&first, &second};
  SymbolPicture picture(canvasOf(state));
  picture.update(second);
  std::size_t bytes = 0;
  int next = 0;
  for (auto _ : state) {
    bytes += picture.update(*screens[next]).size();
    next = 1 - next;
  }
  countBytes(state, bytes);
}

// The chart moved on by one slot, as a + key does: most cells change.
void symbolPictureAfterAStep(benchmark::State& state) {
  alternate(state, chartPicture(0), chartPicture(1));
}

// One label changed: a few cells.
void symbolPictureAfterALabel(benchmark::State& state) {
  GraphicsScreen changed = chartPicture(0);
  changed.print(25, 1, "Printer fault");
  alternate(state, chartPicture(0), changed);
}

// Colours: 0 for 16, 1 for 256, 2 for direct colour (SymbolCanvas::Colours).
BENCHMARK(symbolPictureFirst)->ArgName("colours")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(symbolPictureFromNothing)
    ->ArgName("colours")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(symbolPictureAfterAStep)
    ->ArgName("colours")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(symbolPictureAfterALabel)
    ->ArgName("colours")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qk
