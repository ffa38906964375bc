// The master menu drawn whole and sent to a terminal (a pseudo-terminal of 80x25 with
// TERM=xterm-256color): the time to build the screen and send it, and the bytes sent.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "common/screen/start_up.h"
#include "menu/master_menu.h"
#include "platform/fake/fake_platform.h"
#include "tests/support/pseudo_terminal.h"
#include "platform/terminal_console.h"

namespace qk {
namespace {

void BM_MasterMenuFullRedraw(benchmark::State& state) {
  PseudoTerminal terminal(25, 80);
  std::string error;
  auto console = TerminalConsole::create({terminal.programFd(), terminal.programOutput(), "xterm-256color"}, error);
  if (!terminal.ok() || !console) {
    state.SkipWithError(("no terminal: " + error).c_str());
    return;
  }
  FakePlatform machine;  // for the settings the menu is drawn from
  Program program(machine.platform(), ProgramKind::kMasterMenu);
  program.settings.setTextScheme('2');
  program.settings.storeDataPath("C:\\MUTFUNDS\\");
  applyTextScheme(program);
  TextScreen blank;
  double bytes = 0;
  for (auto _ : state) {
    console->show(blank);
    terminal.readOutput(2);
    const auto start = std::chrono::steady_clock::now();
    menu::MenuState menu;
    menu::drawMenu(program, menu);
    console->show(program.screen);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    bytes = static_cast<double>(terminal.readOutput(2).size());
  }
  state.counters["bytes"] = bytes;
}
// Timed by hand: only the drawing and the sending count, not the clearing between rounds.
BENCHMARK(BM_MasterMenuFullRedraw)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qk

namespace qk {
namespace {

// Building the screen alone, without a terminal.
void BM_MasterMenuBuild(benchmark::State& state) {
  FakePlatform machine;
  Program program(machine.platform(), ProgramKind::kMasterMenu);
  program.settings.storeDataPath("C:\\MUTFUNDS\\");
  applyTextScheme(program);
  for (auto _ : state) {
    menu::MenuState menu;
    menu::drawMenu(program, menu);
    benchmark::DoNotOptimize(program.screen.version());
  }
}
BENCHMARK(BM_MasterMenuBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qk
