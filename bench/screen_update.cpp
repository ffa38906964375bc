/*
 * Shows the starting screen untimed, drains the terminal, then times only the change to the second
 * screen and counts the bytes it sent. Times are set by hand, so callers register with
 * UseManualTime.
 */
#include "bench/screen_update.h"

#include <chrono>
#include <string>

#include "platform/terminal_console.h"
#include "tests/support/pseudo_terminal.h"

namespace qk {

void measureScreenUpdate(benchmark::State& state, const std::vector<TextScreen>& screens, int from, int to) {
  PseudoTerminal terminal(25, 80);
  std::string error;
  auto console = TerminalConsole::create({terminal.programFd(), terminal.programOutput(), "xterm-256color"}, error);
  // Only `to` is checked against the list, so `from` must not be larger.
  if (!terminal.ok() || !console || screens.size() <= static_cast<std::size_t>(to)) {
    state.SkipWithError(("no terminal or too few screens: " + error).c_str());
    return;
  }
  double bytes = 0;
  for (auto _ : state) {
    console->show(screens[static_cast<std::size_t>(from)]);
    // Empties the output of the untimed screen, which would otherwise be counted below.
    terminal.readOutput(2);
    const auto start = std::chrono::steady_clock::now();
    console->show(screens[static_cast<std::size_t>(to)]);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    bytes = static_cast<double>(terminal.readOutput(2).size());
  }
  state.counters["bytes"] = bytes;
}

}  // namespace qk
