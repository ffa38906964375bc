// Switching between the programs of the suite, timed from the key that asks for the next
// program to that program's first screen, with the programs installed (scripts/install.sh) in a
// fresh program directory whose data folder holds an empty index, in a pseudo-terminal of
// 80x25 (TERM=xterm-256color). Against the floor: the start of a minimal ncurses program
// (bench/ncurses_floor.cpp), from the fork to its first screen, and the master menu's start
// timed the same way. A switch also writes the settings record twice (the program that hands
// over, then the one started), each a whole-file write with its syncs: timed on its own too.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drive_map.h"
#include "platform/fake/scratch_folder.h"
#include "platform/posix_file_system.h"
#include "tests/support/pseudo_terminal.h"

extern char** environ;

namespace qk {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScreenWaitMs = 5000;
constexpr std::string_view kMenuScreen = "MASTER MENU SCREEN";
// The stock select program on an empty index: it asks for a first stock at once; Esc gives
// that up and shows the list (its last row).
constexpr std::string_view kFirstStockPrompt = "Enter the name of the stock";
constexpr std::string_view kSelectScreen = "0/111 full";
constexpr std::string_view kDailyUpdateScreen = "No stocks tracked daily were found.";
constexpr std::string_view kFloorScreen = "NCURSES FLOOR READY";

// Starts `path` in `folder` with `terminal` as its controlling terminal and its standard input,
// output and error, the terminal type set to xterm-256color; returns its process id (-1 when
// it could not be forked).
pid_t startIn(PseudoTerminal& terminal, const std::string& path, const std::string& folder) {
  // Made before the fork: the child of a process with threads only calls what is safe there.
  std::vector<std::string> variables{"TERM=xterm-256color"};
  for (char** variable = environ; *variable != nullptr; ++variable)
    if (std::string_view(*variable).substr(0, 5) != "TERM=") variables.emplace_back(*variable);
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  std::string program = path;
  char* const argv[] = {program.data(), nullptr};
  const pid_t child = fork();
  if (child == 0) {
    if (setsid() < 0 || ioctl(terminal.programFd(), TIOCSCTTY, 0) != 0 || chdir(folder.c_str()) != 0)
      _exit(127);
    for (int fd = 0; fd <= 2; ++fd) dup2(terminal.programFd(), fd);
    execve(program.c_str(), argv, environment.data());
    _exit(127);
  }
  return child;
}

bool waitFor(PseudoTerminal& terminal, std::string_view screen) {
  return terminal.readUntil(screen, kScreenWaitMs).find(screen) != std::string::npos;
}

// Ends a program of the suite as a closed terminal window would, and waits for its end.
void endProgram(pid_t program) {
  if (program <= 0) return;
  kill(program, SIGTERM);
  int status = 0;
  waitpid(program, &status, 0);
}

// The suite installed in a fresh program directory, its data folder (the program directory)
// with the empty index that the stock select program writes for a new data disk.
class InstalledSuite {
 public:
  InstalledSuite() {
    const std::string install = "bash '" QK_SOURCE_DIR "/scripts/install.sh' '" QK_BUILD_DIR
                                "' '" + directory_ + "' >/dev/null";
    if (std::system(install.c_str()) != 0) return;
    PseudoTerminal terminal(25, 80);
    const pid_t menu = startIn(terminal, program("QKMMENU2"), directory_);
    bool started = waitFor(terminal, kMenuScreen);
    const struct {
      std::string_view keys;
      std::string_view answer;
    } newDataDisk[] = {{"a", "Are you starting a new data disk"},
                       {"y", kFirstStockPrompt},
                       {"\033", kSelectScreen}};
    for (const auto& step : newDataDisk) {
      if (!started) break;
      terminal.type(step.keys);
      started = waitFor(terminal, step.answer);
    }
    endProgram(menu);
    ready_ = started && std::filesystem::exists(directory_ + "/INDEXFIL.QKX");
  }

  bool ready() const { return ready_; }
  const std::string& directory() const { return directory_; }
  std::string program(std::string_view name) const { return directory_ + "/" + std::string(name); }

 private:
  ScratchFolder scratch_;
  std::string directory_ = scratch_.file("suite");
  bool ready_ = false;
};

struct Step {
  std::string_view keys;
  std::string_view screen;  // what the screen shows once the keys have been taken
};

// The master menu is started and `before` typed (not timed); then the time from `key` to the
// first screen of the program it starts.
void programSwitch(benchmark::State& state, std::vector<Step> before, Step timed) {
  const InstalledSuite suite;
  PseudoTerminal terminal(25, 80);
  if (!suite.ready() || !terminal.ok()) {
    state.SkipWithError("the suite could not be installed and started");
    return;
  }
  for (auto _ : state) {
    terminal.readOutput(1);  // what the last round's program wrote at its end
    const pid_t program = startIn(terminal, suite.program("QKMMENU2"), suite.directory());
    bool shown = waitFor(terminal, kMenuScreen);
    for (const Step& step : before) {
      if (!shown) break;
      terminal.type(step.keys);
      shown = waitFor(terminal, step.screen);
    }
    const Clock::time_point start = Clock::now();
    terminal.type(timed.keys);
    shown = shown && waitFor(terminal, timed.screen);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    endProgram(program);
    if (!shown) {
      state.SkipWithError("a screen did not come");
      return;
    }
  }
}
BENCHMARK_CAPTURE(programSwitch, toQKADDEL2, {}, Step{"a", kFirstStockPrompt})
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(programSwitch, toQKTRANS2, {}, Step{"d", kDailyUpdateScreen})
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(programSwitch, toQKMMENU2, {Step{"a", kFirstStockPrompt}, Step{"\033", kSelectScreen}},
                  Step{"x", kMenuScreen})
    ->UseManualTime()->Unit(benchmark::kMillisecond);

// From the fork to the first screen; the floor program ends at a key, the master menu as a
// closed terminal window ends it.
void programStart(benchmark::State& state, bool floor) {
  const InstalledSuite suite;
  PseudoTerminal terminal(25, 80);
  if (!suite.ready() || !terminal.ok()) {
    state.SkipWithError("the suite could not be installed and started");
    return;
  }
  const std::string path = floor ? std::string(QK_NCURSES_FLOOR) : suite.program("QKMMENU2");
  const std::string_view screen = floor ? kFloorScreen : kMenuScreen;
  for (auto _ : state) {
    terminal.readOutput(1);
    const Clock::time_point start = Clock::now();
    const pid_t program = startIn(terminal, path, suite.directory());
    const bool shown = waitFor(terminal, screen);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (floor) {
      terminal.type("q");
      int status = 0;
      waitpid(program, &status, 0);
    } else {
      endProgram(program);
    }
    if (!shown) {
      state.SkipWithError("the first screen did not come");
      return;
    }
  }
}
BENCHMARK_CAPTURE(programStart, ncursesFloor, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(programStart, QKMMENU2, false)->UseManualTime()->Unit(benchmark::kMillisecond);

// One write of the settings record in a folder on the same disk: temporary file, sync, rename,
// sync of the folder.
void settingsWrite(benchmark::State& state) {
  ScratchFolder folder;
  PosixFileSystem files{DriveMap::programDirectoryOnly(folder.path())};
  const std::vector<std::uint8_t> record(64, ' ');
  for (auto _ : state) {
    FileHandle handle = kNoFile;
    Status status = files.openRandom("QKSETUP2.CTL", handle);
    if (status.ok()) status = files.write(handle, 0, record);
    if (status.ok()) status = files.close(handle);
    if (!status.ok()) {
      state.SkipWithError(status.context().c_str());
      return;
    }
  }
}
BENCHMARK(settingsWrite)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qk
