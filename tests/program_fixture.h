// A program run on the fake machine, for screen tests: keys are scripted on `machine.console`,
// a routine runs until it returns or the program ends, and the screen is read back by row and
// column.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/screen/program.h"
#include "platform/fake/fake_platform.h"

namespace qk::testing {

// A settings record: tag, hand-over letter, data path, option letter, text and graphics scheme.
std::string settingsBytes(char letter = '@', std::string_view path = "", char option = 'V',
                          char textScheme = '0', char graphicsScheme = '1');

class ProgramFixture {
 public:
  explicit ProgramFixture(ProgramKind kind = ProgramKind::kMasterMenu) : kind_(kind) {}

  FakePlatform machine;

  Program& program() {
    if (!program_) program_.emplace(machine.platform(), kind_);
    return *program_;
  }
  // Runs `routine`; returns true when it returned, false when the program ended (see `end`).
  bool run(const std::function<void(Program&)>& routine);
  // Runs a whole program entry (as its main would) and keeps its result.
  RunResult runEntry(RunResult (*entry)(Platform&));

  std::optional<RunResult> end;

  const TextScreen& screen() { return program().screen; }
  std::string text(int row, int column, int length) { return screen().text(row, column, length); }
  // The row without trailing blanks.
  std::string row(int row);
  // The screen at the nth blocking key wait (0-based); negative counts from the last.
  const TextScreen& wait(int index);
  std::string rowAt(const TextScreen& screen, int row);

 private:
  ProgramKind kind_;
  std::optional<Program> program_;
};

}  // namespace qk::testing
