// From a chart key to the last byte of the new picture written to a pseudo-terminal: the view
// steps (− and + in turn), the chart of 272 slots is drawn and the display sends it, as sixel
// at 640x400 (scale 2 on an 80x25 terminal of 8x16-pixel cells) and as the symbol form at
// 80x25. Goal: under 16 ms each. The counters give the bytes sent per key and, for comparison,
// the bytes of the same picture as an uncompressed sixel stream.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/charted_screen.h"
#include "entry/chart_draw.h"
#include "platform/graphics_colours.h"
#include "platform/terminal_graphics_display.h"
#include "tests/support/pseudo_terminal.h"

namespace qk {
namespace {

// The picture as a sixel stream without any compression: for every band of six rows, one pass
// per colour (its register selected, one sixel character per pixel column, back to the band's
// start), then the next band.
std::size_t uncompressedSixelBytes(const GraphicsScreen& screen, int scale) {
  const int width = kGraphicsWidth * scale;
  const int height = kGraphicsHeight * scale;
  std::string stream = "\033Pq\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  const std::array<RgbColour, 4> colours = shownColours(screen);
  for (int i = 0; i < 4; ++i)
    stream += "#" + std::to_string(i) + ";2;" + std::to_string(colours[i].red * 100 / 255) + ";" +
              std::to_string(colours[i].green * 100 / 255) + ";" +
              std::to_string(colours[i].blue * 100 / 255);
  for (int band = 0; band < height; band += 6) {
    for (int colour = 0; colour < 4; ++colour) {
      stream += "#" + std::to_string(colour);
      for (int x = 0; x < width; ++x) {
        int bits = 0;
        for (int row = 0; row < 6 && band + row < height; ++row)
          if (screen.pixel(x / scale, (band + row) / scale) == colour) bits |= 1 << row;
        stream += static_cast<char>('?' + bits);
      }
      stream += colour < 3 ? "$" : "-";
    }
  }
  stream += "\033\\";
  return stream.size();
}

void chartKeyToLastByte(benchmark::State& state, const char* answers,
                        TerminalGraphicsDisplay::Form form) {
  PseudoTerminal pty(25, 80);
  std::string error;
  const std::unique_ptr<TerminalConsole> console =
      TerminalConsole::create({pty.programFd(), pty.programOutput(), "xterm-256color"}, error);
  if (!console) {
    state.SkipWithError(error.c_str());
    return;
  }
  TerminalGraphicsDisplay display(*console);
  pty.type(answers);
  if (display.form() != form || !display.enterGraphicsMode().ok()) {
    state.SkipWithError("the display did not take the form asked for");
    return;
  }

  const entry::EntryScreen s = chartedScreen(false);
  entry::ChartView view = entry::newChartView(s.history);
  entry::changeSpacing(view, s.history, 1);
  const entry::ChartColours colours = entry::chartColours('1');
  GraphicsScreen screen;
  entry::ChartView drawn = view;
  entry::drawChart(screen, s, drawn, colours, std::nullopt);
  if (!display.show(screen).ok()) {
    state.SkipWithError("the picture could not be sent");
    return;
  }
  pty.readOutput(20);

  bool earlier = true;
  const std::uint64_t before = pty.bytesReceived();
  for (auto _ : state) {
    if (earlier)
      entry::showEarlierDates(view, s.history);
    else
      entry::showLaterDates(view, s.history);
    earlier = !earlier;
    drawn = view;
    entry::drawChart(screen, s, drawn, colours, std::nullopt);
    if (!display.show(screen).ok()) state.SkipWithError("the picture could not be sent");
  }
  pty.readOutput(50);
  const double keys = static_cast<double>(state.iterations());
  state.counters["bytes_sent"] = static_cast<double>(pty.bytesReceived() - before) / keys;
  state.counters["uncompressed_sixel_bytes"] =
      static_cast<double>(uncompressedSixelBytes(screen, 2));
  display.leaveGraphicsMode();
  console->restore();
}

void sixelAt640x400(benchmark::State& state) {
  chartKeyToLastByte(state, "\033[6;16;8t\033[?62;4;22c", TerminalGraphicsDisplay::Form::kSixel);
}
BENCHMARK(sixelAt640x400)->Unit(benchmark::kMillisecond);

void symbolsAt80x25(benchmark::State& state) {
  chartKeyToLastByte(state, "", TerminalGraphicsDisplay::Form::kSymbols);
}
BENCHMARK(symbolsAt80x25)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qk
