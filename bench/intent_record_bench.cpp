// What the intent record adds to a change of the index and a price history file, on a temporary
// folder of the host: the file steps of an add (a new 40-slot history, the index), a symbol
// correction (the rename, the index) and a split (the 319-slot history, the index), each without
// and with the record written before them and removed after them, in the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/data/index_format.h"
#include "common/data/intent_record.h"
#include "platform/fake/scratch_folder.h"
#include "platform/posix_file_system.h"

namespace qk {
namespace {

constexpr char kIndexName[] = "INDEXFIL.QKX";
constexpr char kOldName[] = "DAAA.QKP";
constexpr char kNewName[] = "DZZZ.QKP";

enum class Change { kAdd, kSymbol, kSplit };

std::vector<std::uint8_t> bytesOf(std::size_t records, std::size_t length, std::uint8_t fill) {
  return std::vector<std::uint8_t>(records * length, fill);
}

struct Folder {
  ScratchFolder folder;
  PosixFileSystem files{DriveMap::programDirectoryOnly(folder.path())};
  const std::vector<std::uint8_t> index = bytesOf(kIndexCapacity + 1, kIndexRecordLength, 0x20);
  const std::vector<std::uint8_t> changedIndex = bytesOf(kIndexCapacity + 1, kIndexRecordLength, 0x21);
  const std::vector<std::uint8_t> history = bytesOf(kMaxHistory + 1, 32, 0x5A);
  static constexpr std::size_t kMaxHistory = 319;

  bool write(const char* name, const std::vector<std::uint8_t>& bytes) {
    return writeWholeFile(files, name, bytes).ok();
  }
  // The folder as the change finds it.
  bool reset(Change change) {
    (void)files.remove(kNewName);
    (void)files.remove(kOldName);
    return write(kIndexName, index) && (change == Change::kAdd || write(kOldName, history));
  }
  // The change's own steps: the history file, then the index.
  bool steps(Change change) {
    bool done = false;
    switch (change) {
      case Change::kAdd: done = write(kNewName, bytesOf(41, 32, 0x5A)); break;
      case Change::kSymbol: done = files.rename(kOldName, kNewName).ok(); break;
      case Change::kSplit: done = write(kOldName, bytesOf(kMaxHistory + 1, 32, 0x5B)); break;
    }
    return done && write(kIndexName, changedIndex);
  }
  std::vector<std::string> touched(Change change) const {
    switch (change) {
      case Change::kAdd: return {kNewName};
      case Change::kSymbol: return {kOldName, kNewName};
      case Change::kSplit: return {kOldName};
    }
    return {};
  }
};

void measureChange(benchmark::State& state, Change change, bool recorded) {
  Folder disk;
  for (auto _ : state) {
    state.PauseTiming();
    const bool ready = disk.reset(change);
    state.ResumeTiming();
    bool done = ready;
    if (done && recorded) done = beginChange(disk.files, "", disk.touched(change)).ok();
    if (done) done = disk.steps(change);
    Recovery recovery = Recovery::kNone;
    if (done && recorded) done = recoverChange(disk.files, "", recovery).ok() && recovery == Recovery::kCompleted;
    if (!done) {
      state.SkipWithError("the change did not go through");
      break;
    }
  }
}

void BM_AddFileSteps(benchmark::State& state) { measureChange(state, Change::kAdd, false); }
void BM_AddFileStepsRecorded(benchmark::State& state) { measureChange(state, Change::kAdd, true); }
void BM_SymbolFileSteps(benchmark::State& state) { measureChange(state, Change::kSymbol, false); }
void BM_SymbolFileStepsRecorded(benchmark::State& state) { measureChange(state, Change::kSymbol, true); }
void BM_SplitFileSteps(benchmark::State& state) { measureChange(state, Change::kSplit, false); }
void BM_SplitFileStepsRecorded(benchmark::State& state) { measureChange(state, Change::kSplit, true); }
BENCHMARK(BM_AddFileSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddFileStepsRecorded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SymbolFileSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SymbolFileStepsRecorded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitFileSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitFileStepsRecorded)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qk
