#include "platform/host.h"

#include <signal.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/drive_map.h"
#include "platform/posix_data_folder_lock.h"
#include "platform/posix_file_system.h"
#include "platform/posix_machine.h"
#include "platform/posix_printer.h"
#include "platform/terminal_console.h"

namespace qk {

namespace {

// What a program has after SIGTERM or SIGHUP to write what its screen saves on the way out and
// end by itself; whatever it is doing, it ends by then.
constexpr int kTimeToEndMs = 800;

int failToStart(const char* programName, const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", programName, why.c_str());
  return 1;
}

// The graphics display of a program that never draws the chart.
class NoGraphicsDisplay final : public GraphicsDisplay {
 public:
  bool canShowPixels() override { return false; }
  Status enterGraphicsMode() override { return refused(); }
  Status show(const GraphicsScreen&) override { return refused(); }
  void leaveGraphicsMode() override {}

 private:
  static Status refused() {
    return Status::failure(error::kDeviceFault, "graphics mode: this program draws no chart");
  }
};

}  // namespace

int runOnHost(const char* argv0, const char* programName, ProgramEntry entry,
              GraphicsDisplayMaker makeGraphics) {
  // A write beyond the file size limit (ulimit -f) fails as a full disk (EFBIG) instead of
  // ending the program.
  ::signal(SIGXFSZ, SIG_IGN);
  const std::string directory = executableDirectory(argv0);
  Status status = changeDirectory(directory);
  if (!status.ok())
    return failToStart(programName, "cannot enter the program directory " + directory);

  // One suite per program directory; the lock passes on to the program started next.
  SuiteLock lock;
  status = lock.acquire(directory);
  if (!status.ok()) return failToStart(programName, status.context());
  markDescriptorsCloseOnExec();

  PosixFileSystem files{DriveMapFile(directory)};
  std::string error;
  std::unique_ptr<TerminalConsole> console = TerminalConsole::openControllingTerminal(error);
  if (!console) return failToStart(programName, error);
  console->limitTimeToEnd(kTimeToEndMs);

  SystemClock clock;
  SystemRandom random;
  ExecProgramStarter programs;
  PosixPrinter printer(directory);
  const std::unique_ptr<GraphicsDisplay> graphics =
      makeGraphics ? makeGraphics(*console) : std::make_unique<NoGraphicsDisplay>();
  // Kept from the program that started this one, if it held it; taken at the first data file.
  PosixDataFolderLock dataFolderLock{DriveMapFile(directory)};
  Platform platform{*console, files, programs, clock, random, printer, *graphics, dataFolderLock};
  const RunResult result = entry(platform);
  console->restore();
  if (!result.message.empty()) std::fprintf(stderr, "%s\n", result.message.c_str());
  return result.exitCode;
}

}  // namespace qk
