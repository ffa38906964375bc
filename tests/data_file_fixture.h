// A program run on the fake machine for the tests of the data-file operations. Beside the
// scripted keys and the screens at each key wait it shows what no key wait shows: row 22 at the
// moment each file is opened (the "One moment please ..." texts), and it lets a test change the
// disk just before an open, as a user who swaps the diskette at a prompt would.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/screen/program.h"
#include "platform/fake/fake_platform.h"
#include "platform/file_system_wrapper.h"

namespace qk::testing {

// The fake machine's file layer, watched at each random-access open.
class WatchedFiles : public FileSystemWrapper {
 public:
  explicit WatchedFiles(FakePlatform& machine) : FileSystemWrapper(machine.platform().files) {}

  const TextScreen* screen = nullptr;
  std::vector<std::string> rowsAtOpen;            // row 22 at each random-access open
  std::function<void(int openNumber)> beforeOpen;  // called before each, counted from 1

  Status openRandom(std::string_view dosName, FileHandle& handle) override {
    rowsAtOpen.push_back(screen ? trimmed(screen->rowText(22)) : std::string());
    if (beforeOpen) beforeOpen(static_cast<int>(rowsAtOpen.size()));
    return target().openRandom(dosName, handle);
  }

  static std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

// Two files' bytes compared, a difference told by its place rather than by printing them.
inline ::testing::AssertionResult sameFile(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                       << " were expected, first difference at byte " << at + 1;
}

class DataFileFixture {
 public:
  explicit DataFileFixture(ProgramKind kind = ProgramKind::kStockSelect) : kind_(kind) {}

  FakePlatform machine;
  WatchedFiles files{machine};
  std::optional<RunResult> end;

  Program& program() {
    if (!program_) {
      platform_.emplace(machine.platformWith(files));
      program_.emplace(*platform_, kind_);
      files.screen = &program_->screen;
    }
    return *program_;
  }
  // Runs `routine`; false when the program ended (the fatal report, or the keys ran out).
  bool run(const std::function<void(Program&)>& routine) {
    try {
      routine(program());
      return true;
    } catch (const ProgramEnd& ended) {
      end = ended.result;
      return false;
    }
  }
  // The screen at the nth key wait; negative counts from the last.
  const TextScreen& wait(int index) {
    const auto& waits = machine.console.waits();
    const int size = static_cast<int>(waits.size());
    return waits.at(static_cast<std::size_t>(index < 0 ? size + index : index));
  }
  int waits() const { return static_cast<int>(machine.console.waits().size()); }
  static std::string rowAt(const TextScreen& screen, int row) {
    return WatchedFiles::trimmed(screen.rowText(row));
  }
  std::string row(int row) { return rowAt(program().screen, row); }

 private:
  ProgramKind kind_;
  std::optional<Platform> platform_;
  std::optional<Program> program_;
};

// What the stock select program shows about the data diskette in drive B.
inline constexpr char kInstruction[] =
    "Insert the correct DATA diskette in drive B and close the door or latch.";
inline constexpr char kPromptLine[] = "Press Enter to continue, or Esc to cancel.";
inline constexpr char kFatalLine[] = "PROGRAM QKADDEL2.54 ENDED ABNORMALLY DUE TO RUN TIME ERROR";

// The question that a confirmed give-up asks on the message line.
inline constexpr char kGiveUpQuestion[] = "Give up without saving (Y=Yes, N=No)?";

// The codes of the write trap, each with its message: no room, a write-protected diskette, and
// the data folder gone (76) or replaced by another of its name (34) since it was read.
struct WriteError {
  int code;
  const char* message;
};
inline constexpr WriteError kWriteErrors[] = {{61, "Data disk is full!"},
                                              {67, "Diskette directory is full!"},
                                              {70, "Disk write protected-don't use original!"},
                                              {76, "Invalid disk drive / can't find sub-dir."},
                                              {34, "Wrong disk in drive, or missing file."}};

// The answers at the write trap's prompt, as the keys typed there, and whether the write is
// then made: Enter; Esc and Yes (given up); Esc and No, then Enter.
struct TrapAnswer {
  const char* keys;
  bool written;
};
inline constexpr TrapAnswer kTrapAnswers[] = {{"\r", true}, {"\x1by", false}, {"\x1bn\r", true}};

inline Fault fault(FileOperation operation, int code, int callNumber = 1, bool forever = false) {
  Fault f;
  f.operation = operation;
  f.code = code;
  f.callNumber = callNumber;
  f.forever = forever;
  return f;
}

// The answer at a diskette prompt: Esc, or Enter.
inline void press(DataFileFixture& f, bool esc) {
  if (esc) {
    f.machine.console.esc();
  } else {
    f.machine.console.enter();
  }
}

// The data diskette in drive B, with the data path B:\DATA\ in the settings.
inline void useDataDiskette(DataFileFixture& f) {
  f.machine.mapDrive('B', "diskb");
  f.machine.makeFolder("../diskb/DATA");
  f.program().settings.storeDataPath("B:\\DATA\\");
}

}  // namespace qk::testing
