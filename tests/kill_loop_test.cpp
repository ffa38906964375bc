// The real file layer in a child process that saves the index, resizes a price history and
// creates and removes a new one over and over, killed at random moments: the disk never holds a
// 0-byte file or a torn data file, and the next start's first write in the folder leaves no
// temporary file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/screen/history_file.h"
#include "common/screen/index_file.h"
#include "platform/fake/child_process.h"
#include "platform/host_path.h"
#include "platform/posix_file_system.h"
#include "platform/whole_file_writer.h"
#include "tests/data_file_fixture.h"

namespace qk {
namespace {

namespace fs = std::filesystem;
using testing::sameFile;

constexpr char kHistoryName[] = "B:\\DATA\\DIBM.QKP";
constexpr char kNewHistoryName[] = "B:\\DATA\\DNEWC.QKP";
constexpr std::int16_t kStamp = 4321;

IndexRecordBytes securityRecord(const std::string& symbol) {
  IndexRecord entry;
  entry.exchange = "NYSE";
  entry.securityName = "ACME " + symbol;
  entry.symbol = symbol;
  entry.historySize = 30;
  IndexRecordBytes bytes{};
  EXPECT_TRUE(encodeIndexRecord(entry, bytes).ok());
  return bytes;
}

// The index as the stock select program holds it, with `count` of its four securities.
IndexTable indexOf(int count) {
  IndexTable index;
  index.stamp = kStamp;
  index.entryCount = count;
  const char* const symbols[] = {"IBM", "GM", "XON", "SUN"};
  for (int entry = 1; entry <= 4; ++entry)
    index.entries[static_cast<std::size_t>(entry)] = securityRecord(symbols[entry - 1]);
  index.changed = true;
  return index;
}

std::string readHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KillLoop : public ::testing::Test {
 protected:
  KillLoop() {
    dataFolder_ = machine_.mapDrive('B', "diskb") + "/DATA";
    fs::create_directories(dataFolder_);
    drives_ = DriveMap::programDirectoryOnly(machine_.directory());
    drives_.drives['B'] = folderOf(dataFolder_);
  }

  // One program run on a new real file layer (a program start).
  template <typename Routine>
  void runProgram(Routine routine) {
    PosixFileSystem files(drives_);
    Platform platform = machine_.platformWith(files);
    Program p(platform, ProgramKind::kStockSelect);
    p.settings.storeDataPath("B:\\DATA\\");
    try {
      routine(p);
    } catch (const ProgramEnd&) {
    }
  }

  // The child's work, for ever: each write of the suite that replaces or creates a file.
  void work() {
    runProgram([](Program& p) {
      for (int round = 0;; ++round) {
        IndexTable index = indexOf(round % 2 == 0 ? 2 : 4);
        saveIndex(p, index);
        HistoryWindow window;
        if (readWindow(p, kHistoryName, window) == HistoryOutcome::kDone) {
          int slots = round % 2 == 0 ? 60 : 30;
          writeWindow(p, kHistoryName, slots, window);
        }
        int slots = 30;
        createHistoryFile(p, kNewHistoryName, slots, HistoryKind::kDaily,
                          todayFrom(p.platform.clock.today()));
        (void)p.platform.files.remove(kNewHistoryName);
      }
    });
  }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dataFolder_))
      names.push_back(entry.path().filename());
    return names;
  }

  FakePlatform machine_;
  std::string dataFolder_;
  DriveMap drives_;
};

TEST_F(KillLoop, AKilledWriteLeavesNoEmptyTornOrTemporaryFile) {
  // An index read by this run: its stamp in the header.
  IndexHeader header;
  header.entryCount = 4;
  header.indexStamp = kStamp;
  std::string first;
  for (const IndexRecordBytes& record : {renewedIndexHeader(header), securityRecord("IBM")})
    first.append(record.begin(), record.end());
  machine_.writeFile("../diskb/DATA/INDEXFIL.QKX", first);
  // The two versions of the index the child writes in turn, learnt from a run here.
  std::vector<std::string> indexVersions;
  runProgram([&](Program& p) {
    for (const int count : {4, 2}) {
      IndexTable index = indexOf(count);
      ASSERT_EQ(saveIndex(p, index), IndexOutcome::kDone);
      indexVersions.push_back(readHost(dataFolder_ + "/INDEXFIL.QKX"));
    }
    int slots = 60;
    ASSERT_EQ(createHistoryFile(p, kHistoryName, slots, HistoryKind::kDaily,
                                todayFrom(p.platform.clock.today())),
              HistoryOutcome::kDone);
  });
  ASSERT_EQ(indexVersions.size(), 2u);

  std::mt19937 random(20261220);
  std::uniform_int_distribution<long> pauseUs(0, 15000);
  int killsThatLeftATemporary = 0;
  for (int kill = 1; kill <= 40; ++kill) {
    SCOPED_TRACE(::testing::Message() << "kill " << kill);
    {
      KillableChild child([this] { work(); });
      ASSERT_TRUE(child.started());
      sleepMicroseconds(pauseUs(random));
      ASSERT_TRUE(child.kill()) << "the child ended by itself";
    }
    bool temporary = false;
    // A temporary file may be anything, even empty: the next start removes it.
    for (const std::string& name : entries()) {
      if (isTemporaryFileName(name)) {
        temporary = true;
        continue;
      }
      EXPECT_GT(fs::file_size(dataFolder_ + "/" + name), 0u) << name << " is empty";
    }
    if (temporary) ++killsThatLeftATemporary;

    const std::string index = readHost(dataFolder_ + "/INDEXFIL.QKX");
    EXPECT_TRUE(index == indexVersions[0] || index == indexVersions[1])
        << "the index is neither version: " << sameFile(index, indexVersions[0]).message();
    const std::string history = readHost(dataFolder_ + "/DIBM.QKP");
    const auto decoded = decodeHistory(
        std::span(reinterpret_cast<const std::uint8_t*>(history.data()), history.size()));
    ASSERT_TRUE(decoded) << "the price history does not decode";
    EXPECT_TRUE(decoded->header.slotCount == 30 || decoded->header.slotCount == 60);
    EXPECT_EQ(history.size(), (decoded->slots.size() + 1) * kHistoryRecordLength);

    // The next start: its first write in the folder clears what the killed run left.
    runProgram([](Program& p) {
      IndexTable table = indexOf(4);
      saveIndex(p, table);
    });
    for (const std::string& name : entries())
      EXPECT_FALSE(isTemporaryFileName(name)) << name << " left after the next start";
    if (HasFailure()) return;
  }
  // The kills did land inside writes, not only between them.
  EXPECT_GT(killsThatLeftATemporary, 0);
}

}  // namespace
}  // namespace qk
