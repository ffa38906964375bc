// The whole machine for tests: scripted keys and a recorded screen, the real file layer rooted
// in a fresh temporary folder (the program directory and drive C:) behind a fault plan and a
// power-cut model, a set date, scripted random numbers, recorded program starts, a recording
// printer, a graphics display that keeps the picture last shown and a data folder lock that
// can be found held by another program.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fake/fake_console.h"
#include "platform/fake/fake_data_folder_lock.h"
#include "platform/fake/fake_graphics_display.h"
#include "platform/fake/fake_machine.h"
#include "platform/fake/fake_printer.h"
#include "platform/fake/fault_injecting_file_system.h"
#include "platform/fake/fault_plan.h"
#include "platform/fake/power_cut_write_steps.h"
#include "platform/fake/stopping_write_steps.h"
#include "platform/platform.h"
#include "platform/posix_file_system.h"

namespace qk {

class FakePlatform {
 public:
  FakePlatform();
  ~FakePlatform();
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  Platform& platform() { return *platform_; }
  // The machine with another file layer in place of its own (one that wraps it, or one in
  // memory).
  Platform platformWith(FileSystem& files);

  FakeConsole console;
  FaultPlan faults;
  FixedClock clock;
  ScriptedRandom random;
  RecordingProgramStarter programs{&faults};
  FakePrinter printer;
  FakeGraphicsDisplay graphics;
  FakeDataFolderLock dataFolderLock;
  // Below the file layer: records the whole-file writes and cuts the power when told to.
  PowerCutWriteSteps powerCut{PosixWriteSteps::shared()};

  // The program directory on the host.
  const std::string& directory() const { return directory_; }
  // Creates the host folder `relative` under the temporary folder and maps `letter` to it.
  std::string mapDrive(char letter, std::string_view relative);
  // Host files under the temporary folder, by host-relative name (case as given).
  void writeFile(std::string_view relative, std::string_view bytes);
  std::string readFile(std::string_view relative) const;
  bool fileExists(std::string_view relative) const;
  void makeFolder(std::string_view relative);

 private:
  void rebuildFiles();

  std::string root_;       // the temporary folder
  std::string directory_;  // root_/prog, the program directory
  DriveMap drives_;
  StoppingWriteSteps stops_{powerCut};
  std::unique_ptr<PosixFileSystem> posixFiles_;
  std::optional<FaultInjectingFileSystem> files_;
  std::optional<Platform> platform_;
};

}  // namespace qk
