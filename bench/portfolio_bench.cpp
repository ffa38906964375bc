// The portfolio program: from its start to the complete holdings screen over 111 tickers, each
// with a daily history of 319 slots, and 10,000 transaction records, against the floor of reading
// the same files (the index, the 111 histories and TRANSACT.POR) whole with plain streams; and
// the bytes a terminal receives when the selector block moves down the holdings list.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "bench/screen_update.h"
#include "common/data/index_format.h"
#include "platform/fake/fake_platform.h"
#include "platform/posix_file_system.h"
#include "portfolio/portfolio_book.h"
#include "portfolio/portfolio_program.h"
#include "portfolio/transaction_format.h"

namespace qk {
namespace {

constexpr int kTickers = kIndexCapacity;
constexpr int kRecords = 10000;
constexpr CalendarDate kToday{2026, 12, 18};

std::string asText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
std::string symbolOf(int i) { return benchSymbol(i); }

// 10,000 records over the 111 tickers: lots bought through 2025 and 2026, every third one sold,
// and a dividend now and then, each ticker's records together.
std::string transactionsBytes() {
  portfolio::Entries entries;
  for (int n = 0; n < kRecords; ++n) {
    const int ticker = 1 + n * kTickers / kRecords;
    const int day = 1 + (n * 7) % 600;
    portfolio::PortfolioEntry e;
    e.ticker = portfolio::tickerOf(symbolOf(ticker));
    if (n % 10 == 9) {
      e.kind = portfolio::EntryKind::kDividend;
      e.date = dayNumberOf(stepForward(YearDay{105, 1}, day));
      e.amount = 12.5;
    } else {
      e.bought = dayNumberOf(stepForward(YearDay{105, 1}, day));
      e.shares = 10 + n % 7;
      e.cost = e.shares * (20 + n % 13);
      if (n % 3 == 0) {
        e.sold = dayNumberOf(stepForward(YearDay{105, 1}, day + 30));
        e.proceeds = e.cost * 1.1;
      }
    }
    entries.push_back(e);
  }
  return asText(*portfolio::encodeTransactions(entries));
}

struct PortfolioDisk {
  FakePlatform machine;
  PosixFileSystem files{DriveMap::programDirectoryOnly(machine.directory())};
  Platform platform = machine.platformWith(files);
  PortfolioDisk() {
    machine.clock.set(kToday);
    machine.writeFile("INDEXFIL.QKX", benchIndexBytes(kTickers));
    std::vector<std::uint8_t> history;
    (void)encodeHistory(pricedDailyHistory(YearDay{106, 351}), history);
    for (int i = 1; i <= kTickers; ++i) machine.writeFile("D" + symbolOf(i) + ".QKP", asText(history));
    machine.writeFile("TRANSACT.POR", transactionsBytes());
  }
  std::string path(const std::string& name) const { return machine.directory() + "/" + name; }
};

std::size_t readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return bytes.size();
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_PortfolioStartToHoldings(benchmark::State& state) {
  PortfolioDisk disk;
  double programTime = 0;
  double floorTime = 0;
  int runs = 0;
  for (auto _ : state) {
    disk.machine.writeFile("QKSETUP2.CTL", benchSettingsBytes('M'));
    disk.machine.console = FakeConsole{};
    const auto start = std::chrono::steady_clock::now();
    // No key: the run ends at the first key wait, with the holdings screen complete.
    portfolio::runPortfolio(disk.platform);
    const auto shown = std::chrono::steady_clock::now();
    std::size_t bytes = readWhole(disk.path("INDEXFIL.QKX")) + readWhole(disk.path("TRANSACT.POR"));
    for (int i = 1; i <= kTickers; ++i) bytes += readWhole(disk.path("D" + symbolOf(i) + ".QKP"));
    benchmark::DoNotOptimize(bytes);
    const auto read = std::chrono::steady_clock::now();
    state.SetIterationTime(seconds(shown - start));
    programTime += seconds(shown - start);
    floorTime += seconds(read - shown);
    ++runs;
  }
  if (disk.machine.console.waits().empty() ||
      disk.machine.console.waits().back().text(5, 1, 8) != " S1     ") {
    state.SkipWithError("the holdings screen was not shown");
  }
  if (runs > 0) {
    state.counters["floor_ms"] = floorTime / runs * 1e3;
    state.counters["ratio"] = programTime / floorTime;
  }
}
BENCHMARK(BM_PortfolioStartToHoldings)->UseManualTime()->Unit(benchmark::kMillisecond);

// The screens at the start and after one Down in the holdings list.
std::vector<TextScreen> screensOfDownPress() {
  PortfolioDisk disk;
  disk.machine.writeFile("QKSETUP2.CTL", benchSettingsBytes('M'));
  disk.machine.console.pressExtended(scan::kDown);
  portfolio::runPortfolio(disk.platform);
  return disk.machine.console.waits();
}

void BM_PortfolioDownInTheList(benchmark::State& state) { measureScreenUpdate(state, screensOfDownPress(), 0, 1); }
BENCHMARK(BM_PortfolioDownInTheList)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qk
