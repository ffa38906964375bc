// The price update program: U over 111 daily securities with full 319-slot histories against
// reading and writing the same 111 files with plain streams (and with the durable write steps);
// the current-price import reader over a 100,000-line file against a plain line read of it and
// against fgets; and the bytes a terminal receives when the selector block moves inside the
// table window and when the table scrolls one line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "bench/screen_update.h"
#include "common/data/calendar.h"
#include "common/data/history_format.h"
#include "common/data/index_format.h"
#include "common/screen/program.h"
#include "common/data/settings_record.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/scratch_folder.h"
#include "platform/posix_file_system.h"
#include "platform/whole_file_writer.h"
#include "platform/write_steps.h"
#include "update/import_record.h"
#include "update/price_update.h"
#include "update/update_command.h"

namespace qk {
namespace {

constexpr int kSecurities = kIndexCapacity;
constexpr CalendarDate kToday{2026, 12, 18};  // a Friday

std::string asText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
std::string tickerOf(int i) { return benchSymbol(i); }

std::string settingsBytes(char letter) { return benchSettingsBytes(letter); }

// An index of `count` daily securities S1 .. Sn with 319-slot histories.
std::string indexBytes(int count) { return benchIndexBytes(count); }

// A full daily ring whose latest slot is the day before kToday, with prices and averages.
std::string fullDailyHistory() {
  PriceHistory history = pricedDailyHistory(YearDay{106, 351});
  history.header.averagePeriods = {10, 0, 50};
  std::vector<std::uint8_t> file;
  (void)encodeHistory(history, file);
  return asText(file);
}

// ---- U over 111 histories ----

// The fake machine's keys and clock with the host file layer as the installed programs have it.
struct UpdateDisk {
  FakePlatform machine;
  PosixFileSystem files{DriveMap::programDirectoryOnly(machine.directory())};
  Platform platform = machine.platformWith(files);
  std::string history = fullDailyHistory();
  UpdateDisk() {
    machine.clock.set(kToday);
    machine.writeFile("QKSETUP2.CTL", settingsBytes('D'));
    machine.writeFile("INDEXFIL.QKX", indexBytes(kSecurities));
    restore();
  }
  void restore() {
    for (int i = 1; i <= kSecurities; ++i) machine.writeFile("D" + tickerOf(i) + ".QKP", history);
  }
  std::string hostPath(int i) const { return machine.directory() + "/D" + tickerOf(i) + ".QKP"; }
};

// Every row priced, then U with Enter for today's date and Enter at the diskette prompt.
bool runUpdate(UpdateDisk& disk) {
  disk.machine.console = FakeConsole{};
  disk.machine.console.enter().enter();
  Program p(disk.platform, ProgramKind::kPriceUpdate);
  p.settings = SettingsRecord(settingsBytes('D'));
  update::UpdateScreen s;
  s.today = todayFrom(kToday);
  s.newData = true;
  for (int i = 1; i <= kSecurities; ++i) {
    update::PriceRow row;
    row.ticker = tickerOf(i);
    row.ticker.resize(6, ' ');
    row.volume = 1500 + static_cast<float>(i);
    row.high = 61.5F;
    row.low = 59.25F;
    row.current = 60.125F;
    s.rows.push_back(row);
  }
  fillWindow(s.window, s.rowCount(), update::kTableRules);
  try {
    update::drawUpdateFrame(p, s);
    update::drawTableWindow(p, s);
    update::updateHistories(p, s);
  } catch (const ProgramEnd&) {
    return false;
  }
  return !s.newData;
}

// The floor: each of the 111 files read whole with a plain stream and written back whole, with
// a plain stream, or with the host's write steps of a durable write: (kDurable) one file at a
// time, a new file, its flush to the disk, the rename over the old one and the flush of the
// folder; or (kHeld) as U takes them, every new file written first, then each flushed and
// renamed, and the folder flushed once. The figures show what those steps cost.
enum class Floor { kPlain, kDurable, kHeld };

bool writeDurably(const std::string& path, const std::string& folder, const std::string& bytes) {
  PosixWriteSteps& steps = PosixWriteSteps::shared();
  const std::string temporary = path + ".new";
  int fd = -1;
  if (!steps.createFile(temporary, std::nullopt, fd).ok()) return false;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const bool written = steps.writeFile(fd, {data, bytes.size()}).ok() && steps.syncFile(fd).ok();
  return steps.closeFile(fd).ok() && written && steps.renameFile(temporary, path).ok() &&
         steps.syncFolder(folder).ok();
}

bool plainReadWrite(const UpdateDisk& disk, Floor floor) {
  std::string bytes;
  PosixWriteSteps& steps = PosixWriteSteps::shared();
  for (int i = 1; i <= kSecurities; ++i) {
    std::ifstream in(disk.hostPath(i), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return false;
    in.close();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (floor == Floor::kHeld) {
      if (!writeTemporaryFile(steps, disk.hostPath(i), {data, bytes.size()}, 0644).ok()) return false;
      continue;
    }
    if (floor == Floor::kDurable) {
      if (!writeDurably(disk.hostPath(i), disk.machine.directory(), bytes)) return false;
      continue;
    }
    std::ofstream out(disk.hostPath(i), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  if (floor != Floor::kHeld) return true;
  for (int i = 1; i <= kSecurities; ++i)
    if (!moveTemporaryFileInPlace(steps, disk.hostPath(i)).ok()) return false;
  return steps.syncFolder(disk.machine.directory()).ok();
}

template <typename Work>
double timed(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_UpdateAllHistories(benchmark::State& state) {
  UpdateDisk disk;
  double updateTime = 0;
  double floorTime = 0;
  double durableFloorTime = 0;
  double heldFloorTime = 0;
  for (auto _ : state) {
    disk.restore();
    bool ok = true;
    const double u = timed([&] { ok = runUpdate(disk); });
    if (!ok || disk.machine.readFile("DS1.QKP") == disk.history || disk.machine.readFile("DS111.QKP") == disk.history) {
      state.SkipWithError("U did not write every history");
      break;
    }
    disk.restore();
    const double plain = timed([&] { ok = plainReadWrite(disk, Floor::kPlain); });
    disk.restore();
    const double durable = timed([&] { ok = ok && plainReadWrite(disk, Floor::kDurable); });
    disk.restore();
    const double held = timed([&] { ok = ok && plainReadWrite(disk, Floor::kHeld); });
    if (!ok) {
      state.SkipWithError("the plain read and write failed");
      break;
    }
    updateTime += u;
    floorTime += plain;
    durableFloorTime += durable;
    heldFloorTime += held;
    state.SetIterationTime(u);
  }
  const double runs = static_cast<double>(state.iterations());
  if (runs > 0 && floorTime > 0) {
    state.counters["floor_us"] = floorTime / runs * 1e6;
    state.counters["ratio"] = updateTime / floorTime;
    state.counters["durable_floor_us"] = durableFloorTime / runs * 1e6;
    state.counters["durable_ratio"] = updateTime / durableFloorTime;
    state.counters["held_floor_us"] = heldFloorTime / runs * 1e6;
    state.counters["held_ratio"] = updateTime / heldFloorTime;
  }
}
BENCHMARK(BM_UpdateAllHistories)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- the current-price import reader ----

constexpr char kImportName[] = "PRICES.ASC";
constexpr int kImportLines = 100000;
const update::ItemOrder kPriceOrder = update::itemOrderOf("VABC");

// "TICK",volume,high,low,close lines (four-letter tickers), every one a record the reader takes.
std::string importFile() {
  std::string text;
  char line[96];
  for (int n = 0; n < kImportLines; ++n) {
    const double close = 20 + (n % 400) * 0.125;
    std::snprintf(line, sizeof line, "\"%c%c%c%c\",%d,%.3f,%.3f,%.3f\r\n", 'A' + n / 17576 % 26, 'A' + n / 676 % 26,
                  'A' + n / 26 % 26, 'A' + n % 26, 100 + n % 9000, close + 0.5, close - 0.25, close);
    text += line;
  }
  return text;
}

struct ImportDisk {
  ScratchFolder folder;
  PosixFileSystem files{DriveMap::programDirectoryOnly(folder.path())};
  std::size_t size = 0;
  ImportDisk() {
    const std::string text = importFile();
    size = text.size();
    std::ofstream(folder.file(kImportName), std::ios::binary) << text;
  }
};

void reportRate(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void BM_ImportPlainLineRead(benchmark::State& state) {
  ImportDisk disk;
  std::size_t lines = 0;
  for (auto _ : state) {
    lines = 0;
    if (!readAllLines(disk.files, kImportName, [&](const std::string&) { ++lines; })) state.SkipWithError("cannot read the file");
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = static_cast<double>(lines);
  reportRate(state, disk.size);
}
BENCHMARK(BM_ImportPlainLineRead)->Unit(benchmark::kMillisecond);

void BM_ImportPriceRecords(benchmark::State& state) {
  ImportDisk disk;
  int records = 0;
  for (auto _ : state) {
    records = 0;
    if (!readAllLines(disk.files, kImportName, [&](const std::string& line) {
          if (update::readPriceRecord(line, kPriceOrder)) ++records;
        })) {
      state.SkipWithError("cannot read the file");
    }
    benchmark::DoNotOptimize(records);
  }
  if (records != kImportLines) state.SkipWithError("a record of the file was not taken");
  state.counters["records"] = records;
  reportRate(state, disk.size);
}
BENCHMARK(BM_ImportPriceRecords)->Unit(benchmark::kMillisecond);

// The records alone, already in memory, taken apart: what the reader costs without the file.
void BM_TakePriceRecordsApart(benchmark::State& state) {
  const std::vector<std::string> lines = linesOf(importFile());
  int records = 0;
  for (auto _ : state) {
    records = 0;
    for (const std::string& line : lines) {
      if (update::readPriceRecord(line, kPriceOrder)) ++records;
    }
    benchmark::DoNotOptimize(records);
  }
  if (records != kImportLines) state.SkipWithError("a record of the file was not taken");
  state.counters["records"] = records;
}
BENCHMARK(BM_TakePriceRecordsApart)->Unit(benchmark::kMillisecond);

// The lines of the file counted with fgets into a buffer on the host path: the floor of any
// line read.
std::size_t fgetsLines(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  char buffer[256];
  std::size_t lines = 0;
  while (std::fgets(buffer, sizeof buffer, file) != nullptr) ++lines;
  std::fclose(file);
  return lines;
}

void BM_ImportFgets(benchmark::State& state) {
  ImportDisk disk;
  const std::string path = disk.folder.file(kImportName);
  std::size_t lines = 0;
  for (auto _ : state) {
    lines = fgetsLines(path);
    benchmark::DoNotOptimize(lines);
  }
  if (lines != kImportLines) state.SkipWithError("cannot read the file");
  state.counters["lines"] = static_cast<double>(lines);
  reportRate(state, disk.size);
}
BENCHMARK(BM_ImportFgets)->Unit(benchmark::kMillisecond);

// The read with every record taken against fgets and against the plain line read, the three
// timed in each iteration one after the other, so that the load of a shared machine weighs on
// them alike: the medians of the iterations' ratios.
void BM_ImportAgainstLineReads(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  ImportDisk disk;
  const std::string path = disk.folder.file(kImportName);
  std::vector<double> perFgets;
  std::vector<double> perLineRead;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    std::size_t lines = fgetsLines(path);
    const Clock::time_point fgetsDone = Clock::now();
    readAllLines(disk.files, kImportName, [&](const std::string&) { ++lines; });
    const Clock::time_point lineRead = Clock::now();
    int records = 0;
    readAllLines(disk.files, kImportName, [&](const std::string& line) {
      if (update::readPriceRecord(line, kPriceOrder)) ++records;
    });
    const Clock::time_point recordRead = Clock::now();
    benchmark::DoNotOptimize(lines);
    benchmark::DoNotOptimize(records);
    if (records != kImportLines) state.SkipWithError("a record of the file was not taken");
    perFgets.push_back(std::chrono::duration<double>(recordRead - lineRead) / (fgetsDone - start));
    perLineRead.push_back(std::chrono::duration<double>(recordRead - lineRead) / (lineRead - fgetsDone));
  }
  const auto median = [](std::vector<double>& ratios) {
    std::sort(ratios.begin(), ratios.end());
    return ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
  };
  state.counters["read_per_fgets"] = median(perFgets);
  state.counters["read_per_line_read"] = median(perLineRead);
}
BENCHMARK(BM_ImportAgainstLineReads)->Unit(benchmark::kMillisecond);

// ---- browsing the table ----

// The screens at the key waits of a daily run over 30 securities: the start, then Down twelve
// times (the selector block moving down the window), then once more, which scrolls the table.
std::vector<TextScreen> screensOfDownPresses() {
  FakePlatform machine;
  machine.writeFile("QKSETUP2.CTL", settingsBytes('D'));
  machine.writeFile("INDEXFIL.QKX", indexBytes(30));
  for (int i = 0; i < 13; ++i) machine.console.pressExtended(scan::kDown);
  update::runPriceUpdate(machine.platform());
  return machine.console.waits();
}

void BM_UpdateDownWithinWindow(benchmark::State& state) { measureScreenUpdate(state, screensOfDownPresses(), 0, 1); }
void BM_UpdateDownScrollsTheTable(benchmark::State& state) {
  measureScreenUpdate(state, screensOfDownPresses(), 12, 13);
}
BENCHMARK(BM_UpdateDownWithinWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateDownScrollsTheTable)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qk
