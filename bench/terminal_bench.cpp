// What the terminal console sends and how long it takes, with TERM=xterm-256color on a
// pseudo-terminal of 80x25. "bytes" is the average number of bytes sent per iteration.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "tests/support/pseudo_terminal.h"
#include "platform/terminal_console.h"

namespace qk {
namespace {

struct BenchTerminal {
  BenchTerminal() {
    std::string error;
    console = TerminalConsole::create({pty.programFd(), pty.programOutput(), "xterm-256color"},
                                      error);
  }

  // Shows the screen once and waits until its bytes have arrived; returns the byte count so
  // far, from which a benchmark's own bytes are counted.
  std::uint64_t settle(const TextScreen& screen) {
    console->show(screen);
    pty.readOutput(20);
    return pty.bytesReceived();
  }

  void countBytes(benchmark::State& state, std::uint64_t start) {
    pty.readOutput(50);
    state.counters["bytes"] = benchmark::Counter(static_cast<double>(pty.bytesReceived() - start),
                                                 benchmark::Counter::kAvgIterations);
  }

  PseudoTerminal pty{25, 80};
  std::unique_ptr<TerminalConsole> console;
};

// A menu in the suite's style: title and key letters highlighted, option texts in the text
// colour, a blinking message on row 25. Two variants, so that each redraw changes the screen.
TextScreen menuScreen(int variant) {
  TextScreen screen;
  screen.setColour(7, 1);
  screen.clear();
  screen.setColour(14, 1);
  screen.locate(2, 28);
  screen.print(variant == 0 ? "MASTER MENU  (version 2)" : "SECURITY DATA MAINTENANCE");
  screen.locate(3, 1);
  screen.print(std::string(80, '-'));
  const char* const options[] = {"Help on using the suite", "Quit to DOS",
                                 "Select securities",       "View the price history",
                                 "Add a new security",      "Write the daily prices",
                                 "Delete old records",      "Move to another data disk"};
  for (int i = 0; i < 16; ++i) {
    const int row = 5 + i;
    screen.locate(row, variant == 0 ? 10 : 14);
    screen.setColour(14, 1);
    screen.print(std::string(1, static_cast<char>('A' + (i + variant * 3) % 26)));
    screen.setColour(7, 1);
    screen.print("  " + std::string(options[(i + variant) % 8]) + " for entry " +
                 std::to_string(i + 1 + variant * 20));
  }
  screen.setColour(14, 1);
  screen.locate(22, 1);
  screen.print(std::string(80, '-'));
  screen.setColour(7, 1);
  screen.locate(24, 1);
  screen.print("Press appropriate key for required function:");
  screen.setColour(28, 1);
  screen.locate(25, 1);
  screen.print("Wrong key pressed, try again.");
  return screen;
}

void BM_OneCellChange(benchmark::State& state) {
  BenchTerminal terminal;
  TextScreen screen = menuScreen(0);
  const std::uint64_t start = terminal.settle(screen);
  int count = 0;
  for (auto _ : state) {
    screen.locate(12, 40);
    screen.print(++count % 2 == 0 ? "A" : "B");
    terminal.console->show(screen);
  }
  terminal.countBytes(state, start);
}
BENCHMARK(BM_OneCellChange);

// A 13-row list window (rows 4-16) moves up one line and the new line is printed at its
// bottom, as a browse screen does on a cursor key. `full` rows span the whole width (the
// terminal's scrolling region can move them); otherwise the window sits inside a frame.
void scrollList(benchmark::State& state, bool full) {
  BenchTerminal terminal;
  TextScreen screen = menuScreen(0);
  const int left = full ? 1 : 2;
  const int right = full ? 80 : 79;
  for (int row = 4; row <= 16; ++row) {
    screen.locate(row, left);
    screen.print("Security " + std::to_string(row) + "  ACME INDUSTRIES   12 3/8   +1/4");
  }
  const std::uint64_t start = terminal.settle(screen);
  int line = 100;
  for (auto _ : state) {
    screen.scrollUp(4, left, 16, right, screen.currentAttribute());
    screen.locate(16, left);
    screen.print("Security " + std::to_string(++line) + "  NEW LINE CORP     45 1/2   -3/8");
    terminal.console->show(screen);
  }
  terminal.countBytes(state, start);
}

void BM_ListScrollFullWidth(benchmark::State& state) { scrollList(state, true); }
BENCHMARK(BM_ListScrollFullWidth);

void BM_ListScrollInsideFrame(benchmark::State& state) { scrollList(state, false); }
BENCHMARK(BM_ListScrollInsideFrame);

// Clear and redraw of a whole menu (about 20 lines in three colours). Target: under 1 ms.
void BM_FullMenuRedraw(benchmark::State& state) {
  BenchTerminal terminal;
  const TextScreen menus[2] = {menuScreen(0), menuScreen(1)};
  const std::uint64_t start = terminal.settle(menus[1]);
  int variant = 0;
  for (auto _ : state) {
    terminal.console->show(menus[variant]);
    variant = 1 - variant;
  }
  terminal.countBytes(state, start);
}
BENCHMARK(BM_FullMenuRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qk
