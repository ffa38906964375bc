// Correcting the item under the selector block: the history size (the file rewritten in the
// new size, set to none, missing, a full disk), a history for a security without one, the
// symbol (the file renamed) and the other items, with when each reaches the index file.
#include <gtest/gtest.h>

#include "tests/damaged_histories.h"
#include "tests/data_file_fixture.h"
#include "tests/select_test_fixture.h"

namespace qk {
namespace {

using testing::asString;
using testing::security;
using testing::SelectTest;

class SelectCorrect : public SelectTest {
 protected:
  void toColumn(int rightMoves) {
    for (int i = 0; i < rightMoves; ++i) keys().pressExtended(scan::kRight);
  }
  // Runs the keys and ends as a hang-up would, without leaving through E, G, X or Q: what is on
  // disk then was saved by the correction itself.
  void runWithoutLeaving() { run(); }

  // A run of its own: the IBM security with a daily history of 100 slots, and the keys of a
  // correction of its history size. Returns the history file's bytes.
  static std::string startSizeCorrection(testing::ProgramFixture& g) {
    g.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
    g.machine.writeFile("INDEXFIL.QKX", testing::indexFileBytes({security("INTL BUS", "IBM", -100)}));
    const std::string file =
        testing::historyFileBytes(todayFrom(g.machine.clock.today()), HistoryKind::kDaily, 100);
    g.machine.writeFile("DIBM.QKP", file);
    g.machine.console.pressExtended(scan::kRight).pressExtended(scan::kRight).type("c");
    return file;
  }
  // The history size of entry 1 in the index on disk.
  static std::int16_t storedSize(testing::ProgramFixture& g) {
    const std::string index = g.machine.readFile("INDEXFIL.QKX");
    IndexRecordBytes bytes{};
    std::copy_n(index.begin() + 64, 64, bytes.begin());
    return decodeIndexRecord(bytes).historySize;
  }
};

TEST_F(SelectCorrect, HistorySizeFrom100To150AndBackKeepsTheNewestSlots) {
  writeIndex({security("INTL BUS", "IBM", -100)});
  writeHistory("DIBM.QKP", HistoryKind::kDaily, 100);
  const std::string original = f.machine.readFile("DIBM.QKP");
  const PriceHistory before = testing::decodedHistory(original);
  toColumn(2);
  keys().type("c").type("150").enter();
  runWithoutLeaving();
  EXPECT_EQ(entryOnDisk(1).historySize, -150) << "saved at once";
  EXPECT_EQ(last().text(4, 40, 11), " 150 DAYS  ");

  const PriceHistory enlarged = testing::decodedHistory(f.machine.readFile("DIBM.QKP"));
  ASSERT_EQ(enlarged.slots.size(), 150u);
  EXPECT_EQ(enlarged.header.latestSlot, 150);
  for (std::size_t i = 0; i < 100; ++i) EXPECT_EQ(enlarged.slots[50 + i], before.slots[i]) << i;
  for (std::size_t i = 0; i < 50; ++i) {
    EXPECT_EQ(enlarged.slots[i].close, 0) << i;
    const auto date = yearDayOf(enlarged.slots[i].date);
    ASSERT_TRUE(date) << i;
    EXPECT_LE(weekday(*date), 5) << i;
    const auto next = yearDayOf(enlarged.slots[i + 1].date);
    EXPECT_EQ(lastTradingDay(stepBack(*next, 1)), *date) << "consecutive trading days at " << i;
  }

  toColumn(2);
  keys().type("c").type("100").enter();
  runWithoutLeaving();
  EXPECT_EQ(entryOnDisk(1).historySize, -100);
  EXPECT_EQ(f.machine.readFile("DIBM.QKP"), original) << "shrinking drops the 50 oldest slots";
}

TEST_F(SelectCorrect, HistorySizeQuestionAloneForTheSecuritysOwnKind) {
  writeIndex({security("WEEKLY", "WK", 52)});
  writeHistory("WWK.QKP", HistoryKind::kWeekly, 52);
  toColumn(2);
  keys().type("c").type("60").enter();
  runWithoutLeaving();
  EXPECT_EQ(rowOf(f.wait(3), 19), "What is the maximum number of days or weeks of data you wish to keep?");
  EXPECT_EQ(entryOnDisk(1).historySize, 60);
  EXPECT_EQ(testing::decodedHistory(f.machine.readFile("WWK.QKP")).header.period, 7);
}

TEST_F(SelectCorrect, SizeUnchangedEscOrZero) {
  struct Case {
    std::vector<std::string> keys;
    std::int16_t stored;
  };
  const Case cases[] = {{{"100", "\r"}, -100}, {{"\x1b"}, -100}, {{"\r"}, -100}, {{"0", "\r"}, 0}};
  for (const Case& c : cases) {
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    const std::string file = startSizeCorrection(g);
    for (const std::string& k : c.keys) g.machine.console.type(k);
    g.runEntry(select::runStockSelect);
    EXPECT_EQ(storedSize(g), c.stored) << c.keys.front();
    EXPECT_EQ(g.machine.readFile("DIBM.QKP"), file) << c.keys.front() << ": the file stays as it is";
  }
}

TEST_F(SelectCorrect, MissingFileLeavesTheSizeAlone) {
  writeIndex({security("INTL BUS", "IBM", -100)});
  toColumn(2);
  keys().type("c").type("150").enter();
  runWithoutLeaving();
  EXPECT_EQ(row(25), "Price history missing from data disk.");
  EXPECT_EQ(last().text(4, 40, 11), " 100 DAYS  ");
  EXPECT_EQ(entryOnDisk(1).historySize, -100);
}

// A damaged file is refused as a missing one is, with its own message: the size stays, and the
// file is neither removed nor rewritten.
TEST(SelectCorrectDamaged, DamagedFileLeavesTheSizeAndTheFileAlone) {
  const std::string good = testing::historyFileOfToday(HistoryKind::kDaily, 100);
  for (const testing::DamagedHistory& d : testing::damagedHistories(good)) {
    SCOPED_TRACE(d.what);
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    g.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
    g.machine.writeFile("INDEXFIL.QKX", testing::indexFileBytes({security("INTL BUS", "IBM", -100)}));
    g.machine.writeFile("DIBM.QKP", d.bytes);
    g.machine.console.pressExtended(scan::kRight).pressExtended(scan::kRight).type("c").type("150").enter();
    g.runEntry(select::runStockSelect);
    EXPECT_EQ(g.rowAt(g.wait(-1), 25), "Price history file is damaged!");
    EXPECT_EQ(g.wait(-1).text(4, 40, 11), " 100 DAYS  ");
    EXPECT_TRUE(testing::sameFile(g.machine.readFile("DIBM.QKP"), d.bytes));
  }
}

// Rewriting the file in the new size on a full disk or a write-protected diskette: the code's
// message and the prompt naming the data drive. Enter writes it; Esc and Yes give the
// correction up with the old file and size, as a cancelled correction; Esc and No ask again.
TEST_F(SelectCorrect, WriteErrorWhileResizingGetsTheWriteTrap) {
  struct Case {
    int code;
    const char* message;
    const char* keys;  // after the prompt
    bool resized;
  };
  const Case cases[] = {
      {61, "Data disk is full!", "\r", true},
      {61, "Data disk is full!", "\x1by", false},
      {70, "Disk write protected-don't use original!", "\x1bn\r", true},
      {70, "Disk write protected-don't use original!", "\x1by", false},
      {67, "Diskette directory is full!", "\x1by", false},
  };
  for (const Case& c : cases) {
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    const std::string file = startSizeCorrection(g);
    // Commit 1 is the settings record, 2 the stamp renewal of the index, 3 the intent record, 4
    // the history in its new size.
    g.machine.faults.add({FileOperation::kCommit, c.code, 4, false, ".QKP"});
    g.machine.console.type("150").enter().type(c.keys);
    g.runEntry(select::runStockSelect);
    const std::string where = std::to_string(c.code) + " " + c.keys;
    const auto& waits = g.machine.console.waits();
    std::size_t prompt = 0;
    while (prompt < waits.size() && g.rowAt(waits[prompt], 25) != c.message) ++prompt;
    ASSERT_LT(prompt, waits.size()) << where;
    EXPECT_EQ(g.rowAt(waits[prompt], 23), "Insert the correct diskette in the system drive and close the door or latch.");
    EXPECT_EQ(storedSize(g), c.resized ? -150 : -100) << where;
    EXPECT_EQ(g.wait(-1).text(4, 40, 11), c.resized ? " 150 DAYS  " : " 100 DAYS  ") << where;
    if (c.resized) {
      EXPECT_EQ(testing::decodedHistory(g.machine.readFile("DIBM.QKP")).slots.size(), 150u) << where;
    } else {
      EXPECT_EQ(g.machine.readFile("DIBM.QKP"), file) << where;
    }
  }
}

// A symbol that no file can be named after (a "/" from a damaged index; the file layer answers
// such a name with 53) names a missing price history, never the fatal report.
TEST_F(SelectCorrect, SymbolThatCannotBeAFileNameIsAMissingHistory) {
  writeIndex({security("DAMAGED", "A/B", -100)});
  f.machine.faults.add({FileOperation::kOpenRandom, 53, 1, true, "/"});
  toColumn(2);
  keys().type("c").type("150").enter();
  runWithoutLeaving();
  EXPECT_EQ(row(25), "Price history missing from data disk.");
  EXPECT_EQ(last().text(4, 40, 11), " 100 DAYS  ");
  EXPECT_EQ(entryOnDisk(1).historySize, -100);
}

// The same through the real name resolver, for every character a damaged index may put into a
// symbol that no DOS file name can hold. A "\" never reaches into a folder named after the
// symbol's first part, even when that folder holds a file of the rest's name.
TEST(SelectCorrectDamagedSymbol, EveryCharacterNoFileNameHoldsIsAMissingHistory) {
  struct Case {
    std::string symbol;
    const char* fileInFolder;  // a history file planted at this host name, or nullptr
  };
  const Case cases[] = {{"A/B", nullptr},
                        {"A\\B", nullptr},
                        {"A\\B", "DA/B.QKP"},
                        {"A:B", nullptr},
                        {std::string("A\0B", 3), nullptr}};
  for (const Case& c : cases) {
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    g.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
    g.machine.writeFile("INDEXFIL.QKX", testing::indexFileBytes({security("DAMAGED", c.symbol, -100)}));
    std::string planted;
    if (c.fileInFolder != nullptr) {
      g.machine.makeFolder("DA");
      planted = testing::historyFileBytes(todayFrom(g.machine.clock.today()), HistoryKind::kDaily, 100);
      g.machine.writeFile(c.fileInFolder, planted);
    }
    g.machine.console.pressExtended(scan::kRight).pressExtended(scan::kRight);
    g.machine.console.type("c").type("150").enter();
    g.runEntry(select::runStockSelect);
    EXPECT_EQ(g.rowAt(g.wait(-1), 25), "Price history missing from data disk.") << c.symbol;
    EXPECT_EQ(g.wait(-1).text(4, 40, 11), " 100 DAYS  ") << c.symbol;
    if (c.fileInFolder != nullptr) {
      EXPECT_TRUE(g.machine.readFile(c.fileInFolder) == planted) << c.fileInFolder << " was rewritten";
    }
  }
}

TEST_F(SelectCorrect, SecurityWithoutHistoryGetsOne) {
  writeIndex({security("XYZ CORP", "XYZ", 0)});
  toColumn(2);
  keys().type("c").type("d").type("60").enter();
  runWithoutLeaving();
  EXPECT_EQ(entryOnDisk(1).historySize, -60);
  EXPECT_EQ(testing::decodedHistory(f.machine.readFile("DXYZ.QKP")).slots.size(), 60u);
  EXPECT_EQ(last().text(4, 40, 11), "  60 DAYS  ");
}

TEST_F(SelectCorrect, SymbolOfASecurityWithHistoryRenamesItsFile) {
  struct Case {
    const char* name;
    bool fileThere;
    bool targetThere;
    std::int16_t storedSize;
    const char* message;
  };
  const Case cases[] = {
      {"renamed", true, false, 52, ""},
      {"file missing", false, false, 0, "Price history file not found."},
      {"target exists", true, true, 52, ""},
  };
  for (const Case& c : cases) {
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    g.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
    g.machine.writeFile("INDEXFIL.QKX", testing::indexFileBytes({security("INTL BUS", "IBM", 52)}));
    const Today today = todayFrom(g.machine.clock.today());
    const std::string old = testing::historyFileBytes(today, HistoryKind::kWeekly, 52);
    const std::string other = testing::historyFileBytes(today, HistoryKind::kWeekly, 40);
    if (c.fileThere) g.machine.writeFile("WIBM.QKP", old);
    if (c.targetThere) g.machine.writeFile("WIBMX.QKP", other);
    g.machine.console.type("c").type("ibmx").enter();
    g.runEntry(select::runStockSelect);
    const std::string index = g.machine.readFile("INDEXFIL.QKX");
    IndexRecordBytes bytes{};
    std::copy_n(index.begin() + 64, 64, bytes.begin());
    EXPECT_EQ(decodeIndexRecord(bytes).symbol, "  IBMX") << c.name << ": saved at once";
    EXPECT_EQ(decodeIndexRecord(bytes).historySize, c.storedSize) << c.name;
    EXPECT_EQ(g.rowAt(g.wait(-1), 25), c.message) << c.name;
    EXPECT_EQ(g.machine.readFile("WIBMX.QKP"), c.targetThere ? other : (c.fileThere ? old : ""))
        << c.name;
    EXPECT_EQ(g.machine.fileExists("WIBM.QKP"), c.targetThere) << c.name;
  }
}

TEST_F(SelectCorrect, OwnSymbolIsADuplicate) {
  writeIndex({security("INTL BUS", "IBM", 52)});
  keys().type("c").type("IBM").enter().esc();
  runWithoutLeaving();
  EXPECT_GE(firstWaitShowing(25, "Symbol already exists in index."), 0);
  EXPECT_EQ(entryOnDisk(1).symbol, "   IBM");
  EXPECT_EQ(row(19).substr(0, 4), "The ");
}

TEST_F(SelectCorrect, NewSymbolTakesOverNoFileOfTheDeletedSecurity) {
  // IBM is deleted and waits in the restore buffer; ALPHA then becomes IBM of the same kind:
  // the deleted one's file goes first, and ALPHA's file takes its name.
  writeIndex({security("IBM", "IBM", 52), security("ALPHA", "A", 52)});
  writeHistory("WIBM.QKP", HistoryKind::kWeekly, 52);
  f.machine.writeFile("WA.QKP", testing::historyFileBytes(today(), HistoryKind::kWeekly, 40));
  const std::string alpha = f.machine.readFile("WA.QKP");
  keys().type("w").type("y").type("c").type("IBM").enter().type("r").type("q");
  run();
  EXPECT_EQ(f.machine.readFile("WIBM.QKP"), alpha);
  EXPECT_FALSE(f.machine.fileExists("WA.QKP"));
  EXPECT_EQ(rowOf(f.wait(-1), 25), "No Deleted entry available to Re-insert.");
  EXPECT_EQ(entryOnDisk(1).securityName.substr(0, 5), "ALPHA");
  EXPECT_EQ(entryOnDisk(1).symbol, "   IBM");
}

TEST_F(SelectCorrect, OtherItemsReachTheDiskWithTheNextSave) {
  writeIndex({security("ALPHA", "A", 0), security("BETA", "B", 0)});
  const std::string before = indexOnDisk();
  // The hang-up at the end saves the index; make that save fail so that the disk shows whether
  // the correction itself wrote anything (commits 1 and 2: settings and stamp at start).
  f.machine.faults.add({FileOperation::kCommit, 71, 3, true, "INDEXFIL"});
  keys().pressExtended(scan::kLeft).type("c").type("NEW NAME").enter();
  runWithoutLeaving();
  EXPECT_EQ(last().text(4, 2, 8), "NEW NAME");
  EXPECT_EQ(indexOnDisk().substr(64), before.substr(64)) << "not saved yet";
  EXPECT_EQ(f.machine.faults.fired(), 1) << "only the hang-up write tried to save";
  f.machine.faults.clear();

  keys().pressExtended(scan::kLeft).type("c").type("NEW NAME").enter();  // name
  keys().pressExtended(scan::kRight).pressExtended(scan::kRight).pressExtended(scan::kRight)
      .pressExtended(scan::kRight);
  keys().type("c").type("-5.5").enter();                                   // earnings
  keys().pressExtended(scan::kRight).pressExtended(scan::kRight);
  keys().type("c").type("12.5").enter();                                   // price goals
  keys().press(Key::character(8)).press(Key::character(8)).press(Key::character(8));
  keys().press(Key::character(8)).type("10").enter().type("20").enter();
  keys().pressExtended(scan::kRight).type("c").type("-7.25").enter();       // limit price
  keys().pressExtended(scan::kLeft).pressExtended(scan::kLeft).pressExtended(scan::kLeft)
      .pressExtended(scan::kLeft).pressExtended(scan::kLeft).type("c").type("amex").enter();
  keys().type("q");
  run();
  const TextScreen& s = last();
  EXPECT_EQ(s.text(4, 51, 7), " -5.50 ");
  EXPECT_EQ(s.cell(4, 53).colourNumber(), 15) << "a negative value in the error colour";
  const IndexRecord first = entryOnDisk(1);
  EXPECT_EQ(first.securityName.substr(0, 8), "NEW NAME");
  EXPECT_EQ(first.earnings, -5.5f);
  EXPECT_EQ(first.exchange, "AMEX");
  EXPECT_EQ(first.limitPrice, -7.25f);
  EXPECT_EQ(first.goalLow, 10);
  EXPECT_EQ(first.goalHigh, 20);
  EXPECT_GE(firstWaitShowing(25, "Whole number only"), 0);
  EXPECT_EQ(entryOnDisk(2).securityName.substr(0, 4), "BETA");
}

}  // namespace
}  // namespace qk
