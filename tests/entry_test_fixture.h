// The data entry program on the fake machine: an index whose selected entry has a price history,
// the settings handed over by the stock select program, scripted keys, and what the program left
// on screen and disk.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/data_entry.h"
#include "tests/select_test_fixture.h"

namespace qk::testing {

inline constexpr std::int16_t kEntryStamp = 77;

// A daily ring of `slots` slots dated on trading days up to Friday 12-18-26, the latest at slot
// `latest`, with closes 20, 21, 22 ... from the oldest on and volume 100.
inline PriceHistory entryHistory(int slots, int latest, int period = kDailyPeriod) {
  PriceHistory history;
  history.header.slotCount = static_cast<std::int16_t>(slots);
  history.header.latestSlot = static_cast<std::int16_t>(latest);
  history.header.period = static_cast<std::int16_t>(period);
  history.slots.resize(static_cast<std::size_t>(slots));
  YearDay date{106, 352};
  for (int position = slots; position >= 1; --position) {
    HistorySlot& slot = history.slots[static_cast<std::size_t>(chronologicalSlot(history.header, position) - 1)];
    const float close = 19.0F + static_cast<float>(position);
    slot = HistorySlot{dayNumberOf(date), 100, close + 0.5F, close - 0.5F, close, 0, 0, 0};
    date = lastTradingDay(stepBack(date, period));
  }
  return history;
}

// The slot at chronological `position` (1 the oldest .. N the latest) of a ring.
inline HistorySlot& atPosition(PriceHistory& history, int position) {
  return history.slots[static_cast<std::size_t>(chronologicalSlot(history.header, position) - 1)];
}

inline std::string historyBytes(const PriceHistory& history) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(encodeHistory(history, bytes).ok());
  return std::string(bytes.begin(), bytes.end());
}

// One run of the data entry program on a fake machine of its own.
class EntryMachine {
 public:
  ProgramFixture f{ProgramKind::kDataEntry};
  FakeConsole& keys() { return f.machine.console; }

  IndexRecord ibm() {
    IndexRecord record = security("INTL BUSINESS MACHINES", "IBM", -40, 4, 2);
    record.exchange = "NYSE";
    record.goalLow = 60;
    record.goalHigh = 80;
    return record;
  }
  // The data path of the settings ("" for none: the data files in the program directory) and
  // the host folder it names, relative to the program directory.
  std::string dataPath;
  std::string dataFolder;
  void writeIndex(const std::vector<IndexRecord>& entries, std::int16_t selected = 1) {
    f.machine.writeFile(dataFolder + "INDEXFIL.QKX",
                        withStoredSelection(indexFileBytes(entries, kEntryStamp), selected));
  }
  void writeHistory(const PriceHistory& history, const std::string& name = "DIBM.QKP") {
    f.machine.writeFile(dataFolder + name, historyBytes(history));
  }
  // The settings' optionLetter ("M": the portfolio program is installed) and graphics scheme.
  char optionLetter = 'V';
  char graphicsScheme = '1';
  // Runs the program, handed over with `letter` and the index stamp, until the keys run out.
  void run(char letter = 'E', std::int16_t stamp = kEntryStamp) {
    SettingsRecord record;
    const std::string bytes = settingsBytes(letter, dataPath, optionLetter, '0', graphicsScheme);
    for (int i = 1; i <= 64; ++i) record.set(i, bytes[static_cast<std::size_t>(i - 1)]);
    record.setIndexStamp(stamp);
    f.machine.writeFile("QKSETUP2.CTL", record.bytes());
    f.runEntry(entry::runDataEntry);
  }
  const TextScreen& last() { return f.wait(-1); }
  std::string row(int r) { return f.rowAt(last(), r); }
  PriceHistory historyOnDisk(const std::string& name = "DIBM.QKP") {
    return decodedHistory(f.machine.readFile(dataFolder + name));
  }
  char letterOnDisk() { return f.machine.readFile("QKSETUP2.CTL")[14]; }
};

class EntryTest : public ::testing::Test, public EntryMachine {};

}  // namespace qk::testing
