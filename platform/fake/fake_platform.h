// The whole machine for tests: scripted keys and a recorded screen, the real file layer rooted
// in a fresh temporary folder (the program directory and drive C:) with a fault plan, a set
// date, scripted random numbers, recorded program starts, a recording printer and a graphics
// display that keeps the picture last shown.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fake/fake_console.h"
#include "platform/fake/fake_graphics_display.h"
#include "platform/fake/fake_machine.h"
#include "platform/fake/fake_printer.h"
#include "platform/fault_plan.h"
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

  FakeConsole console;
  FaultPlan faults;
  FixedClock clock;
  ScriptedRandom random;
  RecordingProgramStarter programs{&faults};
  FakePrinter printer;
  FakeGraphicsDisplay graphics;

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
  std::unique_ptr<PosixFileSystem> files_;
  std::optional<Platform> platform_;
};

}  // namespace qk
