// QKEXPORT --all over a full data folder (111 daily histories of 319 slots, averages of 10, 20
// and 50 days), against writing the same CSV text with plain stdio: the cost of reading the
// suite's files and of the shortest-form numbers over that of the writes alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "common/data/index_format.h"
#include "common/data/moving_averages.h"
#include "common/data/settings_record.h"
#include "export/export_command.h"
#include "export/history_csv.h"
#include "platform/command_host.h"
#include "platform/fake/scratch_folder.h"

namespace qk {
namespace {

// Times a complete export from a prepared folder, the bare writing of the files it produces, and
// the building of one history's text in memory. FullDataFolder puts the settings, the index and
// the histories on the host's disk before a timed loop begins. The first two benchmarks both
// export from such a folder, but the second does so once, untimed, only to obtain the texts it
// then writes. The last one uses no files, which shows the share of the text building by itself.
constexpr int kSecurities = 111;

void writeHostFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // The temporary stream is flushed and closed at the end of this statement, so the file can be
  // read as soon as the function returns.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A program folder with no data path, its index of S1 .. S111 and their daily histories.
struct FullDataFolder {
  // The folder member is declared below but is already constructed when this body runs, so its
  // paths can be used here.
  FullDataFolder() {
    SettingsRecord settings;
    const std::string tag = "QKC2";
    for (int i = 0; i < 4; ++i) settings.set(i + 1, tag[static_cast<std::size_t>(i)]);
    settings.setHandOverLetter('@');
    settings.storeDataPath("");
    std::ofstream(folder.file(kSettingsFileName), std::ios::binary) << settings.bytes();

    IndexHeader header;
    header.entryCount = kSecurities;
    header.topEntry = header.selectedEntry = 1;
    const IndexRecordBytes headerBytes = savedIndexHeader(header);
    std::vector<std::uint8_t> index(headerBytes.begin(), headerBytes.end());
    PriceHistory history = pricedDailyHistory(YearDay{106, 350});
    history.header.averagePeriods = {10, 20, 50};
    // The periods must be set before this call, which receives nothing but the history, and the
    // encoding must follow it to include the averages.
    recomputeAllAverages(history);
    std::vector<std::uint8_t> historyBytes;
    (void)encodeHistory(history, historyBytes);
    for (int i = 1; i <= kSecurities; ++i) {
      IndexRecord entry;
      entry.securityName = "STOCK " + std::to_string(i);
      entry.symbol = "S" + std::to_string(i);
      entry.historySize = -kMaxHistorySlots;
      IndexRecordBytes record = blankIndexRecord();
      (void)encodeIndexRecord(entry, record);
      index.insert(index.end(), record.begin(), record.end());
      // The file name is D followed by the symbol, so entry 7 with symbol S7 has its history in
      // DS7.QKP. All entries share the same bytes, encoded once before the loop; only the names
      // differ.
      writeHostFile(folder.file("DS" + std::to_string(i) + ".QKP"), historyBytes);
    }
    writeHostFile(folder.file("INDEXFIL.QKX"), index);
  }
  ScratchFolder folder;
};

void BM_ExportAll(benchmark::State& state) {
  FullDataFolder data;
  ScratchFolder out;
  HostCommandMachine machine;
  const std::vector<std::string> args{"--all", out.path()};
  // All iterations export into the same folder, so from the second one on the files of the
  // previous export are already there.
  for (auto _ : state) {
    if (exporter::runExport(machine, data.folder.path(), args) != exporter::kExitDone) state.SkipWithError("export failed");
  }
}
BENCHMARK(BM_ExportAll)->Unit(benchmark::kMillisecond);

// The files that --all writes, written again with fopen, fwrite and fclose.
void BM_SameCsvWithPlainStdio(benchmark::State& state) {
  FullDataFolder data;
  ScratchFolder first;
  HostCommandMachine machine;
  if (exporter::runExport(machine, data.folder.path(), {"--all", first.path()}) != exporter::kExitDone)
    state.SkipWithError("export failed");
  // Names and whole texts are held in memory, so that the timed loop below does no reading. Binary
  // mode here and in the fopen call keeps the line ends byte for byte.
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(first.path())) {
    std::ifstream in(entry.path(), std::ios::binary);
    files.emplace_back(entry.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {}));
  }
  ScratchFolder out;
  for (auto _ : state) {
    for (const auto& [name, text] : files) {
      std::FILE* file = std::fopen((out.path() + "/" + name).c_str(), "wb");
      if (file == nullptr) {
        state.SkipWithError("fopen failed");
        // Leaves the loop over the files before fwrite could be handed a null stream.
        break;
      }
      std::fwrite(text.data(), 1, text.size(), file);
      std::fclose(file);
    }
  }
}
BENCHMARK(BM_SameCsvWithPlainStdio)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qk
namespace qk {
namespace {
void BM_HistoryCsvText(benchmark::State& state) {
  PriceHistory history = pricedDailyHistory(YearDay{106, 350});
  history.header.averagePeriods = {10, 20, 50};
  recomputeAllAverages(history);
  for (auto _ : state) {
    // A new string for each iteration, because appendHistoryCsv adds to what it is given and a
    // shared one would grow without end. The time therefore includes the string's own growth.
    std::string text;
    exporter::appendHistoryCsv(text, history);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_HistoryCsvText)->Unit(benchmark::kMicrosecond);
}  // namespace
}  // namespace qk
