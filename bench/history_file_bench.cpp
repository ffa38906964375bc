// Reading and writing a whole 319-slot price history through the file layer, on a temporary
// folder of the host, against the floor of copying the same bytes in memory.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "common/data/history_store.h"
#include "platform/fake/scratch_folder.h"
#include "platform/posix_file_system.h"

namespace qk {
namespace {

constexpr char kName[] = "DIBM.QKP";
constexpr int kSlots = kMaxHistorySlots;
constexpr std::int64_t kFileBytes = (kSlots + 1) * static_cast<std::int64_t>(kHistoryRecordLength);

PriceHistory fullHistory() {
  PriceHistory history;
  history.header.slotCount = kSlots;
  history.header.period = kDailyPeriod;
  history.header.latestSlot = 123;
  history.header.averagePeriods = {5, 10, 20};
  history.slots.resize(kSlots);
  for (int slot = 0; slot < kSlots; ++slot) {
    HistorySlot& s = history.slots[static_cast<std::size_t>(slot)];
    s.date = static_cast<float>(106001 + slot);
    s.volume = 1234.0f + static_cast<float>(slot);
    s.high = 45.5f;
    s.low = 44.25f;
    s.close = 45.0f;
    s.firstAverage = 44.8f;
    s.middleAverage = 44.1f;
    s.lastAverage = 43.9f;
  }
  return history;
}

struct Folder {
  ScratchFolder folder;
  PosixFileSystem files{DriveMap::programDirectoryOnly(folder.path())};
};

void BM_ReadHistoryRing(benchmark::State& state) {
  Folder disk;
  if (!writeHistoryRing(disk.files, kName, fullHistory()).ok()) {
    state.SkipWithError("cannot write the history");
    return;
  }
  PriceHistory history;
  RingReadResult result = RingReadResult::kMissing;
  for (auto _ : state) {
    const Status status = readHistoryRing(disk.files, kName, history, result);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(history.slots.data());
  }
  if (result != RingReadResult::kOk) state.SkipWithError("the history did not read back");
  state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_ReadHistoryRing);

// Each write replaces the file whole: temporary file, sync, rename, sync of the folder.
void BM_WriteHistoryRing(benchmark::State& state) {
  Folder disk;
  const PriceHistory history = fullHistory();
  for (auto _ : state) {
    const Status status = writeHistoryRing(disk.files, kName, history);
    if (!status.ok()) {
      state.SkipWithError(status.context().c_str());
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_WriteHistoryRing)->Unit(benchmark::kMicrosecond);

// The floor: the same bytes copied in memory.
void BM_CopyHistoryBytes(benchmark::State& state) {
  std::vector<std::uint8_t> from(static_cast<std::size_t>(kFileBytes), 0x5A);
  std::vector<std::uint8_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_CopyHistoryBytes);

}  // namespace
}  // namespace qk
