// A power cut at any step of a whole-file write: the disk then holds what was synced, and that
// must be the old file or the new one, whole, for every file the suite writes whole. After a
// write that reported success the new file must survive the cut.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/screen/history_file.h"
#include "common/screen/index_file.h"
#include "common/screen/settings_file.h"
#include "tests/data_file_fixture.h"
#include "tests/program_fixture.h"

namespace qk {
namespace {

using testing::sameFile;
using testing::settingsBytes;

constexpr char kIndexOnHost[] = "../diskb/DATA/INDEXFIL.QKX";
constexpr char kHistoryName[] = "B:\\DATA\\DIBM.QKP";
constexpr char kHistoryOnHost[] = "../diskb/DATA/DIBM.QKP";
constexpr std::int16_t kStamp = 1234;

// The machine with the data diskette in drive B and a program on it.
struct PowerCutFixture {
  PowerCutFixture() {
    machine.mapDrive('B', "diskb");
    machine.makeFolder("../diskb/DATA");
  }
  // A fresh program run (after a cut the last one ended at a prompt).
  Program& freshProgram(ProgramKind kind) {
    program.reset();
    program.emplace(machine.platform(), kind);
    program->settings.storeDataPath("B:\\DATA\\");
    return *program;
  }
  // Runs `routine`; a program that ended (at a prompt the cut left it in) is not an error here.
  void run(const std::function<void(Program&)>& routine, ProgramKind kind) {
    Program& p = freshProgram(kind);
    try {
      routine(p);
    } catch (const ProgramEnd&) {
    }
  }
  std::optional<std::string> onDisk(const std::string& hostName) const {
    if (!machine.fileExists(hostName)) return std::nullopt;
    return machine.readFile(hostName);
  }
  void put(const std::string& hostName, const std::optional<std::string>& bytes) {
    std::filesystem::remove(machine.directory() + "/" + hostName);
    if (bytes) machine.writeFile(hostName, *bytes);
  }

  FakePlatform machine;
  std::optional<Program> program;
};

std::string shown(const std::optional<std::string>& bytes) {
  return bytes ? std::to_string(bytes->size()) + " bytes" : std::string("no file");
}

// Cuts the power before step 1, 2, ... of `write` (which replaces `hostName`, holding
// `oldBytes` before each run, by `newBytes`) until a run completes without reaching the cut;
// that run is followed by a cut. After every cut the file must be old or new, whole; after the
// completed run, new. Returns the number of steps of a whole write.
int cutAtEveryStep(PowerCutFixture& f, const std::string& hostName,
                   const std::optional<std::string>& oldBytes,
                   const std::optional<std::string>& newBytes,
                   const std::function<void()>& write) {
  for (int step = 1; step < 100; ++step) {
    SCOPED_TRACE(::testing::Message() << "power cut before step " << step);
    f.machine.powerCut.stop();
    f.put(hostName, oldBytes);
    f.machine.powerCut.record(step);
    write();
    const bool completed = !f.machine.powerCut.powerIsCut();
    if (completed) f.machine.powerCut.cutPower();
    f.machine.powerCut.stop();
    const std::optional<std::string> after = f.onDisk(hostName);
    if (completed) {
      EXPECT_EQ(shown(after), shown(newBytes)) << "a completed write did not survive the cut";
      if (after && newBytes) {
        EXPECT_TRUE(sameFile(*after, *newBytes));
      }
      return step - 1;
    }
    EXPECT_TRUE(after == oldBytes || after == newBytes)
        << "neither old nor new after the cut: " << shown(after);
    if (::testing::Test::HasFailure()) return step;
  }
  ADD_FAILURE() << "the write never completed";
  return 0;
}

// What `write` leaves in `hostName` without a cut, starting from `oldBytes`.
std::optional<std::string> written(PowerCutFixture& f, const std::string& hostName,
                                   const std::optional<std::string>& oldBytes,
                                   const std::function<void()>& write) {
  f.put(hostName, oldBytes);
  write();
  return f.onDisk(hostName);
}

TEST(PowerCut, TheSettingsRecordIsOldOrNew) {
  PowerCutFixture f;
  const std::string oldBytes = settingsBytes('@', "C:\\OLD\\");
  const std::string newBytes = settingsBytes('W', "B:\\DATA\\", 'M', '2', '3');
  const auto write = [&] {
    f.run([&](Program& p) {
      p.settings = SettingsRecord(newBytes);
      writeSettings(p);
    }, ProgramKind::kMasterMenu);
  };
  EXPECT_GE(cutAtEveryStep(f, "QKSETUP2.CTL", oldBytes, newBytes, write), 5);
}

IndexRecordBytes securityRecord(const std::string& symbol, std::int16_t historySize) {
  IndexRecord entry;
  entry.exchange = "NYSE";
  entry.securityName = "ACME " + symbol;
  entry.symbol = symbol;
  entry.historySize = historySize;
  IndexRecordBytes bytes{};
  EXPECT_TRUE(encodeIndexRecord(entry, bytes).ok());
  return bytes;
}

TEST(PowerCut, TheIndexIsOldOrNew) {
  PowerCutFixture f;
  IndexHeader header;
  header.capacity = 111;
  header.entryCount = 2;
  header.topEntry = 1;
  header.selectedEntry = 2;
  header.indexStamp = kStamp;
  std::string oldBytes;
  for (const IndexRecordBytes& record :
       {renewedIndexHeader(header), securityRecord("IBM", 100), securityRecord("GM", 50)})
    oldBytes.append(record.begin(), record.end());

  // Two entries more, saved by the stock select program that read this index.
  const auto write = [&] {
    f.run([&](Program& p) {
      IndexTable index;
      index.stamp = kStamp;
      index.entryCount = 4;
      index.selectedEntry = 4;
      const char* const symbols[] = {"IBM", "GM", "XON", "SUN"};
      for (int entry = 1; entry <= 4; ++entry)
        index.entries[static_cast<std::size_t>(entry)] = securityRecord(symbols[entry - 1], 30);
      index.changed = true;
      saveIndex(p, index);
    }, ProgramKind::kStockSelect);
  };
  const std::optional<std::string> newBytes = written(f, kIndexOnHost, oldBytes, write);
  ASSERT_TRUE(newBytes);
  ASSERT_NE(*newBytes, oldBytes);
  EXPECT_GE(cutAtEveryStep(f, kIndexOnHost, oldBytes, newBytes, write), 5);
}

// A new history file (none before), then a resize of it to another number of slots.
TEST(PowerCut, AHistoryFileIsOldOrNewWhenCreatedAndWhenResized) {
  PowerCutFixture f;
  const auto create = [&] {
    f.run([&](Program& p) {
      int slots = 30;
      createHistoryFile(p, kHistoryName, slots, HistoryKind::kDaily,
                        todayFrom(p.platform.clock.today()));
    }, ProgramKind::kStockSelect);
  };
  const std::optional<std::string> created = written(f, kHistoryOnHost, std::nullopt, create);
  ASSERT_TRUE(created);
  EXPECT_GE(cutAtEveryStep(f, kHistoryOnHost, std::nullopt, created, create), 5);

  const auto resize = [&] {
    f.run([&](Program& p) {
      HistoryWindow window;
      if (readWindow(p, kHistoryName, window) != HistoryOutcome::kDone) return;
      int slots = 60;
      writeWindow(p, kHistoryName, slots, window);
    }, ProgramKind::kStockSelect);
  };
  const std::optional<std::string> resized = written(f, kHistoryOnHost, created, resize);
  ASSERT_TRUE(resized);
  ASSERT_NE(resized->size(), created->size());
  EXPECT_GE(cutAtEveryStep(f, kHistoryOnHost, created, resized, resize), 5);
}

}  // namespace
}  // namespace qk
