// The stock select list of 111 securities on a terminal (a pseudo-terminal of 80x25 with
// TERM=xterm-256color): the bytes sent when Down moves the selector block within the window
// and when it scrolls the list by one line.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/data/index_format.h"
#include "common/data/settings_record.h"
#include "platform/fake/fake_platform.h"
#include "bench/screen_update.h"
#include "select/stock_select.h"

namespace qk {
namespace {

std::string asText(const IndexRecordBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The screens of the stock select program at its first 15 key waits, with 111 securities
// listed and Down pressed 14 times: wait 1 moves within the window, wait 14 scrolls.
std::vector<TextScreen> screensOfDownPresses() {
  FakePlatform machine;
  SettingsRecord settings;
  settings.set(1, 'Q');
  settings.set(2, 'K');
  settings.set(3, 'C');
  settings.set(4, '2');
  settings.setHandOverLetter('A');
  settings.storeDataPath("");
  settings.setTextScheme('2');
  settings.setIndexStamp(0);
  machine.writeFile("QKSETUP2.CTL", settings.bytes());

  IndexHeader header;
  header.entryCount = kIndexCapacity;
  header.topEntry = 1;
  header.selectedEntry = 1;
  std::string index = asText(savedIndexHeader(header));
  for (int i = 1; i <= kIndexCapacity; ++i) {
    IndexRecord record;
    record.securityName = "SECURITY NUMBER " + std::to_string(i);
    record.symbol = "S" + std::to_string(i);
    record.exchange = "NYSE";
    record.historySize = static_cast<std::int16_t>(i % 2 ? -100 : 52);
    record.earnings = 1.25f * static_cast<float>(i % 7);
    record.dividend = 0.5f;
    record.goalLow = 40;
    record.goalHigh = 60;
    record.limitPrice = 12.5f;
    IndexRecordBytes bytes = blankIndexRecord();
    (void)encodeIndexRecord(record, bytes);
    index += asText(bytes);
  }
  machine.writeFile("INDEXFIL.QKX", index);
  for (int i = 0; i < 14; ++i) machine.console.pressExtended(scan::kDown);
  select::runStockSelect(machine.platform());
  return machine.console.waits();
}

void measureUpdate(benchmark::State& state, int from, int to) {
  measureScreenUpdate(state, screensOfDownPresses(), from, to);
}

void BM_SelectDownWithinWindow(benchmark::State& state) { measureUpdate(state, 0, 1); }
void BM_SelectDownScrollsTheList(benchmark::State& state) { measureUpdate(state, 13, 14); }
BENCHMARK(BM_SelectDownWithinWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectDownScrollsTheList)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qk
