// The data entry screen on a terminal (a pseudo-terminal of 80x25 with TERM=xterm-256color):
// the bytes sent when Down moves the selector block within the list window and when Up scrolls
// the list by one line; and the time from the U key to the new line drawn on the screen model.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "common/data/calendar.h"
#include "common/data/history_format.h"
#include "common/data/index_format.h"
#include "common/screen/program.h"
#include "common/data/settings_record.h"
#include "entry/data_entry.h"
#include "platform/fake/fake_platform.h"
#include "bench/screen_update.h"

namespace qk {
namespace {

std::string asText(const IndexRecordBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A machine with the settings handed over by the stock select program, an index whose selected
// entry is IBM, and a full daily history of 319 slots with prices.
void prepare(FakePlatform& machine) {
  SettingsRecord settings;
  for (int i = 1; i <= 4; ++i) settings.set(i, "QKC2"[i - 1]);
  settings.setHandOverLetter('E');
  settings.storeDataPath("");
  settings.setTextScheme('2');
  settings.setIndexStamp(77);
  machine.writeFile("QKSETUP2.CTL", settings.bytes());

  IndexHeader header;
  header.entryCount = 1;
  header.topEntry = 1;
  header.selectedEntry = 1;
  header.indexStamp = 77;
  IndexRecord record;
  record.securityName = "INTL BUSINESS MACHINES";
  record.symbol = "IBM";
  record.exchange = "NYSE";
  record.historySize = -kMaxHistorySlots;
  record.earnings = 4;
  record.dividend = 2;
  IndexRecordBytes bytes = blankIndexRecord();
  (void)encodeIndexRecord(record, bytes);
  std::string index = asText(savedIndexHeader(header)) + asText(bytes);
  for (int i = 1; i < kIndexCapacity; ++i) index += asText(blankIndexRecord());
  machine.writeFile("INDEXFIL.QKX", index);

  PriceHistory history = pricedDailyHistory(YearDay{106, 352});
  history.header.averagePeriods = {10, 0, 50};
  std::vector<std::uint8_t> file;
  (void)encodeHistory(history, file);
  machine.writeFile("DIBM.QKP", std::string(file.begin(), file.end()));
}

// The screens at the first key waits: the start, then Up ten times (moving within the window),
// then one more Up, which scrolls the list.
std::vector<TextScreen> screensOfUpPresses() {
  FakePlatform machine;
  prepare(machine);
  for (int i = 0; i < 11; ++i) machine.console.pressExtended(scan::kUp);
  entry::runDataEntry(machine.platform());
  return machine.console.waits();
}

void measureUpdate(benchmark::State& state, int from, int to) {
  measureScreenUpdate(state, screensOfUpPresses(), from, to);
}

void BM_EntryUpWithinWindow(benchmark::State& state) { measureUpdate(state, 1, 2); }
void BM_EntryUpScrollsTheList(benchmark::State& state) { measureUpdate(state, 10, 11); }
BENCHMARK(BM_EntryUpWithinWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EntryUpScrollsTheList)->UseManualTime()->Unit(benchmark::kMicrosecond);

// U from the key to the new line on the screen model, the file write left out: the program
// starts, takes U and its answers, and ends when the keys run out (before any write, the history
// is left unsaved in memory); the start alone is measured and taken off.
double runWithKeys(FakePlatform& machine, bool withUpdate) {
  machine.console = FakeConsole{};
  if (withUpdate) {
    machine.console.type("u").type("n");
    machine.console.type("1500").enter().type("126").enter().type("124").enter().type("125").enter();
  }
  const auto start = std::chrono::steady_clock::now();
  entry::runDataEntry(machine.platform());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_EntryUpdateCommand(benchmark::State& state) {
  FakePlatform machine;
  prepare(machine);
  machine.faults.add(Fault{FileOperation::kCommit, 70, 1, true, "DIBM"});  // the history stays as it was
  for (auto _ : state) {
    const double withUpdate = runWithKeys(machine, true);
    const double startOnly = runWithKeys(machine, false);
    state.SetIterationTime(std::max(0.0, withUpdate - startOnly));
  }
}
BENCHMARK(BM_EntryUpdateCommand)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qk
