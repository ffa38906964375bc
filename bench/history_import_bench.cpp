// The history import over a 20-year daily ASCII file (about 5,200 records) into a 319-slot
// daily history, through the file layer on a temporary folder of the host: the plain line read
// of the file as the floor (std::getline on a stream, and the file layer's own line reader),
// the read with every record taken apart (also timed in turn with the line read, for the ratio
// of the two on a shared machine, and the records alone from memory), the merge with the
// recompute of the moving averages alone, and the whole import (read, merge and recompute; the
// write is not included).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "common/data/calendar.h"
#include "common/data/history_format.h"
#include "common/data/moving_averages.h"
#include "platform/fake/scratch_folder.h"
#include "platform/posix_file_system.h"
#include "update/history_record.h"
#include "update/import_run.h"

namespace qk {
namespace {

constexpr char kName[] = "PRICES.TXT";
constexpr int kCurrentYear = 2026;
const Today kToday = todayFrom(CalendarDate{2026, 12, 18});
const update::HistoryItems kOrder = update::historyItemsOf("MCV");

// Weekdays from 1-1-2007 to 12-18-26 as "mm/dd/yyyy",close,volume lines.
std::string twentyYears() {
  std::string text;
  YearDay day{87, 1};
  char line[64];
  for (int n = 0; dayNumberOf(day) <= kToday.dayNumber; ++n, day = stepForward(day, 1)) {
    if (weekday(day) >= kSaturday) continue;
    const MonthDay md = monthDayOf(day);
    std::snprintf(line, sizeof line, "\"%02d/%02d/%04d\",%.3f,%d\r\n", md.month, md.day, day.year + 1920,
                  40 + (n % 37) * 0.125, 100 + n % 900);
    text += line;
  }
  return text;
}

struct ImportDisk {
  ScratchFolder folder;
  PosixFileSystem files{DriveMap::programDirectoryOnly(folder.path())};
  ImportDisk() { std::ofstream(folder.file(kName), std::ios::binary) << twentyYears(); }
};

void BM_PlainLineRead(benchmark::State& state) {
  ImportDisk disk;
  std::size_t lines = 0;
  for (auto _ : state) {
    lines = 0;
    if (!readAllLines(disk.files, kName, [&](const std::string&) { ++lines; })) state.SkipWithError("cannot read the file");
    benchmark::DoNotOptimize(lines);
  }
  state.counters["records"] = static_cast<double>(lines);
}
BENCHMARK(BM_PlainLineRead)->Unit(benchmark::kMicrosecond);

// The same file read line by line with the standard library and nothing else.
void BM_StreamGetline(benchmark::State& state) {
  ImportDisk disk;
  std::size_t lines = 0;
  for (auto _ : state) {
    std::ifstream in(disk.folder.file(kName), std::ios::binary);
    std::string line;
    lines = 0;
    while (std::getline(in, line)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.counters["records"] = static_cast<double>(lines);
}
BENCHMARK(BM_StreamGetline)->Unit(benchmark::kMicrosecond);

void BM_ReadHistoryRecords(benchmark::State& state) {
  ImportDisk disk;
  int records = 0;
  for (auto _ : state) {
    records = 0;
    readAllLines(disk.files, kName, [&](const std::string& line) {
      if (update::readHistoryRecord(line, kOrder, kCurrentYear)) ++records;
    });
    benchmark::DoNotOptimize(records);
  }
  state.counters["records"] = records;
}
BENCHMARK(BM_ReadHistoryRecords)->Unit(benchmark::kMicrosecond);

// The read with the records taken apart against the plain line read, both timed in each
// iteration, one after the other, so that the load of a shared machine weighs on both alike:
// the median of the iterations' ratios.
void BM_ReadAgainstLineRead(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  ImportDisk disk;
  std::vector<double> ratios;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    std::size_t lines = 0;
    readAllLines(disk.files, kName, [&](const std::string&) { ++lines; });
    const Clock::time_point lineRead = Clock::now();
    int records = 0;
    readAllLines(disk.files, kName, [&](const std::string& line) {
      if (update::readHistoryRecord(line, kOrder, kCurrentYear)) ++records;
    });
    const Clock::time_point recordRead = Clock::now();
    benchmark::DoNotOptimize(lines);
    benchmark::DoNotOptimize(records);
    ratios.push_back(std::chrono::duration<double>(recordRead - lineRead) / (lineRead - start));
  }
  std::sort(ratios.begin(), ratios.end());
  if (!ratios.empty()) state.counters["read_per_line_read"] = ratios[ratios.size() / 2];
}
BENCHMARK(BM_ReadAgainstLineRead)->Unit(benchmark::kMicrosecond);

// The records alone, already in memory, taken apart: what the readers cost without the file.
void BM_TakeRecordsApart(benchmark::State& state) {
  const std::vector<std::string> lines = linesOf(twentyYears());
  int records = 0;
  for (auto _ : state) {
    records = 0;
    for (const std::string& line : lines) {
      if (update::readHistoryRecord(line, kOrder, kCurrentYear)) ++records;
    }
    benchmark::DoNotOptimize(records);
  }
  state.counters["records"] = records;
}
BENCHMARK(BM_TakeRecordsApart)->Unit(benchmark::kMicrosecond);

// Each iteration a new daily history with three averages, the records merged into it by
// `merge` through an import run, and its averages recomputed.
template <typename Merge>
void mergeIntoNewHistory(benchmark::State& state, Merge merge) {
  PriceHistory start = historyFromWindow(createWindow(kToday, HistoryKind::kDaily), kMaxHistorySlots);
  start.header.averagePeriods = {5, 10, 20};
  int merged = 0;
  for (auto _ : state) {
    PriceHistory history = start;
    update::ImportRun run{0, kToday.dayNumber, 0, {}};
    merge(run, history);
    recomputeAllAverages(history);
    merged = run.merged;
    benchmark::DoNotOptimize(history.slots.data());
  }
  state.counters["merged"] = merged;
}

// The merge alone, of the records read once beforehand.
void BM_MergeRecords(benchmark::State& state) {
  ImportDisk disk;
  std::vector<update::HistoryRecord> records;
  readAllLines(disk.files, kName, [&](const std::string& line) {
    if (const auto record = update::readHistoryRecord(line, kOrder, kCurrentYear)) records.push_back(*record);
  });
  mergeIntoNewHistory(state, [&](update::ImportRun& run, PriceHistory& history) {
    for (const update::HistoryRecord& record : records) update::mergeImportRecord(run, history, record);
  });
}
BENCHMARK(BM_MergeRecords)->Unit(benchmark::kMicrosecond);

void BM_ImportIntoHistory(benchmark::State& state) {
  ImportDisk disk;
  mergeIntoNewHistory(state, [&](update::ImportRun& run, PriceHistory& history) {
    readAllLines(disk.files, kName, [&](const std::string& line) {
      if (const auto record = update::readHistoryRecord(line, kOrder, kCurrentYear))
        update::mergeImportRecord(run, history, *record);
    });
  });
}
BENCHMARK(BM_ImportIntoHistory)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qk
