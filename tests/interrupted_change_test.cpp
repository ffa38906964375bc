// The changes that touch the index and a price history file, each stopped as a kill would stop
// it at every one of its file changes: the next start finishes or undoes the change, so that the
// index and the files agree and every file is as it was before the change or as the change
// left it, never a mix of the two.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/data/settings_record.h"
#include "entry/data_entry.h"
#include "platform/file_system_wrapper.h"
#include "select/stock_select.h"
#include "tests/select_test_fixture.h"
#include "tests/support/agreement_check.h"

namespace qk {
namespace {

using testing::historyFileBytes;
using testing::indexFileBytes;
using testing::security;

constexpr std::int16_t kStamp = 77;

// The file layer of a program killed at its nth change of a file (a commit, a removal, a
// rename): that change and every one after it never reach the disk. Counting from 0 on, a run
// that is never killed tells how many changes a journey makes.
class KilledAtChange : public FileSystemWrapper {
 public:
  struct Killed {};

  KilledAtChange(FileSystem& target, int killAt) : FileSystemWrapper(target), killAt_(killAt) {}

  int changes() const { return changes_; }

  Status write(FileHandle handle, std::int64_t offset, std::span<const std::uint8_t> data) override {
    staged_.insert(handle);
    return target().write(handle, offset, data);
  }
  Status truncate(FileHandle handle, std::int64_t length) override {
    staged_.insert(handle);
    return target().truncate(handle, length);
  }
  Status close(FileHandle handle) override {
    if (staged_.erase(handle) != 0 && stopsHere()) {
      target().discard(handle);
      return dead();
    }
    return target().close(handle);
  }
  Status remove(std::string_view dosName) override {
    if (stopsHere()) return dead();
    return target().remove(dosName);
  }
  Status rename(std::string_view from, std::string_view to) override {
    if (stopsHere()) return dead();
    return target().rename(from, to);
  }

 private:
  bool stopsHere() { return killed_ || ++changes_ == killAt_; }
  // The first stop ends the program; whatever runs on while it unwinds changes nothing.
  Status dead() {
    if (killed_) return Status::failure(error::kDiskNotReady, "killed");
    killed_ = true;
    throw Killed{};
  }

  int killAt_;
  int changes_ = 0;
  bool killed_ = false;
  std::set<FileHandle> staged_;
};

using Files = std::map<std::string, std::optional<std::string>>;

// A journey: the files it starts from, the program and its keys.
struct Journey {
  const char* name;
  std::function<void(FakePlatform&)> setUp;
  RunResult (*program)(Platform&);
  std::function<void(FakeConsole&)> keys;
  std::vector<std::string> watched;  // the files compared before and after
};

class InterruptedChange : public ::testing::TestWithParam<Journey> {
 protected:
  // Runs the journey killed at change `killAt` (0: never) and returns its number of changes.
  int runKilledAt(FakePlatform& machine, int killAt) {
    GetParam().setUp(machine);
    GetParam().keys(machine.console);
    KilledAtChange files(machine.platform().files, killAt);
    Platform platform = machine.platformWith(files);
    try {
      GetParam().program(platform);
    } catch (const KilledAtChange::Killed&) {
    }
    return files.changes();
  }

  static Files filesOf(const FakePlatform& machine, const std::vector<std::string>& names) {
    Files files;
    for (const std::string& name : names)
      files[name] = machine.fileExists(name) ? std::optional(machine.readFile(name)) : std::nullopt;
    return files;
  }
  // The index without its header, which every start of the stock select program renews.
  static std::optional<std::string> entriesOf(const FakePlatform& machine) {
    if (!machine.fileExists("INDEXFIL.QKX")) return std::nullopt;
    return machine.readFile("INDEXFIL.QKX").substr(64);
  }
};

// The stock select program started after the kill, and left at once.
void nextStart(FakePlatform& machine) {
  machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
  machine.console.type("q");
  select::runStockSelect(machine.platform());
}

TEST_P(InterruptedChange, NextStartFinishesOrUndoesIt) {
  const Journey& journey = GetParam();
  FakePlatform whole;
  const int changes = runKilledAt(whole, 0);
  ASSERT_GT(changes, 1) << "a change of several files";
  const Files after = filesOf(whole, journey.watched);
  FakePlatform untouched;
  journey.setUp(untouched);
  ASSERT_NE(after, filesOf(untouched, journey.watched)) << "the journey changes a history file";
  const auto entriesAfter = entriesOf(whole);

  for (int killAt = 1; killAt <= changes; ++killAt) {
    SCOPED_TRACE("killed at change " + std::to_string(killAt) + " of " + std::to_string(changes));
    FakePlatform machine;
    journey.setUp(machine);
    const Files before = filesOf(machine, journey.watched);
    const auto entriesBefore = entriesOf(machine);
    runKilledAt(machine, killAt);
    nextStart(machine);

    EXPECT_EQ(testing::agreementProblems(machine.directory()), std::vector<std::string>{});
    EXPECT_FALSE(machine.fileExists("QKINTENT.QKJ")) << "the record is gone";
    const Files now = filesOf(machine, journey.watched);
    const auto entriesNow = entriesOf(machine);
    EXPECT_TRUE((now == before && entriesNow == entriesBefore) || (now == after && entriesNow == entriesAfter))
        << "neither the state before the change nor the one after it";
  }
}

void writeSettings(FakePlatform& machine, char letter) {
  SettingsRecord record;
  const std::string bytes = testing::settingsBytes(letter);
  for (int i = 1; i <= 64; ++i) record.set(i, bytes[static_cast<std::size_t>(i - 1)]);
  record.setIndexStamp(kStamp);
  machine.writeFile("QKSETUP2.CTL", record.bytes());
}

// IBM daily with 100 slots, GM daily with 60, each with its file.
void twoSecurities(FakePlatform& machine) {
  writeSettings(machine, 'A');
  IndexRecord ibm = security("INTL BUS", "IBM", -100, 4, 2);
  ibm.goalLow = 60;
  ibm.goalHigh = 80;
  machine.writeFile("INDEXFIL.QKX", indexFileBytes({ibm, security("GEN MOTORS", "GM", -60)}, kStamp));
  const Today today = todayFrom(machine.clock.today());
  machine.writeFile("DIBM.QKP", historyFileBytes(today, HistoryKind::kDaily, 100));
  machine.writeFile("DGM.QKP", historyFileBytes(today, HistoryKind::kDaily, 60));
}

void forDataEntry(FakePlatform& machine) {
  twoSecurities(machine);
  writeSettings(machine, 'E');
}

const Journey kJourneys[] = {
    {"add", twoSecurities, select::runStockSelect,
     [](FakeConsole& k) {
       k.type("a").type("NEWCO").enter().type("d").type("40").enter().type("new").enter();
       for (int i = 0; i < 6; ++i) k.enter();
       k.type("q");
     },
     {"DNEW.QKP", "DIBM.QKP", "DGM.QKP"}},
    {"symbol", twoSecurities, select::runStockSelect,
     [](FakeConsole& k) { k.type("c").type("ibmx").enter().type("q"); },
     {"DIBM.QKP", "DIBMX.QKP", "DGM.QKP"}},
    {"size", twoSecurities, select::runStockSelect,
     [](FakeConsole& k) {
       k.pressExtended(scan::kRight).pressExtended(scan::kRight).type("c").type("150").enter().type("q");
     },
     {"DIBM.QKP", "DGM.QKP"}},
    {"deletion", twoSecurities, select::runStockSelect,
     [](FakeConsole& k) { k.pressExtended(scan::kDown).type("w").type("y").type("q"); }, {"DIBM.QKP", "DGM.QKP"}},
    {"split", forDataEntry, entry::runDataEntry,
     [](FakeConsole& k) { k.type("S3").enter().type("2").enter().type("Y").type("Y").type("X"); },
     {"DIBM.QKP", "DGM.QKP"}},
};

INSTANTIATE_TEST_SUITE_P(Journeys, InterruptedChange, ::testing::ValuesIn(kJourneys),
                         [](const ::testing::TestParamInfo<Journey>& item) { return std::string(item.param.name); });

}  // namespace
}  // namespace qk

namespace qk {
namespace {

// A disk that fills up after the new history was written: the index save fails, the user gives it
// up at the prompt and again when leaving. The next start takes the new file away again, so no
// history is left that no entry names.
TEST(InterruptedChangeFullDisk, AnAddWhoseIndexSaveIsGivenUpLeavesNoOrphan) {
  FakePlatform machine;
  twoSecurities(machine);
  const std::string indexBefore = machine.readFile("INDEXFIL.QKX");
  // Commits 1 and 2 are the settings and the renewed stamp, 3 the intent record, 4 the new history.
  machine.faults.add({FileOperation::kCommit, 61, 5, true, "INDEXFIL"});
  FakeConsole& k = machine.console;
  k.type("a").type("NEWCO").enter().type("d").type("40").enter().type("new").enter();
  for (int i = 0; i < 6; ++i) k.enter();
  k.esc().type("y");  // the save after the add
  k.type("q").esc().type("y");  // the save on the way out
  select::runStockSelect(machine.platform());
  ASSERT_TRUE(machine.fileExists("DNEW.QKP")) << "the history was written before the disk was full";
  ASSERT_TRUE(machine.fileExists("QKINTENT.QKJ"));

  machine.faults.clear();
  const std::size_t firstWait = machine.console.waits().size();
  nextStart(machine);
  EXPECT_FALSE(machine.fileExists("DNEW.QKP"));
  EXPECT_EQ(machine.readFile("INDEXFIL.QKX").substr(64), indexBefore.substr(64));
  EXPECT_EQ(testing::agreementProblems(machine.directory()), std::vector<std::string>{});
  ASSERT_GT(machine.console.waits().size(), firstWait);
  EXPECT_EQ(machine.console.waits()[firstWait].rowText(25).substr(0, 33), "An interrupted change was undone.");
}

}  // namespace
}  // namespace qk
