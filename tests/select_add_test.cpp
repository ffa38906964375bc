// Adding a security: where the new line goes, the eight item dialogues with their rules, the
// cancel at every stage, and the price history file it gets (a new one, an existing one kept,
// none on a full disk).
#include <gtest/gtest.h>

#include "common/data/history_format.h"
#include "tests/damaged_histories.h"
#include "tests/data_file_fixture.h"
#include "tests/select_test_fixture.h"

namespace qk {
namespace {

using testing::asString;
using testing::security;
using testing::SelectTest;
using testing::typeNewSecurity;

// Adds the keys and the look-up that several tests share. Tests that loop over cases build a
// ProgramFixture for each case instead, so that no file, key or screen is left over from the case
// before.
class SelectAdd : public SelectTest {
 protected:
  // Enter alone for exchange, earnings, dividend, both goals and the limit price.
  void skipLaterItems() {
    for (int i = 0; i < 6; ++i) keys().enter();
  }
  // The symbol comes back right-aligned in six characters, as "   IBM".
  std::string symbolOnDisk(int entry) { return entryOnDisk(entry).symbol; }
};

// The new security takes the selected line and pushes the others down. With two entries, two Downs
// reach the append line below B, so NEW becomes the third.
TEST_F(SelectAdd, InsertsOnTheFirstLineAndAppendsOnTheAppendLine) {
  struct Case {
    int downs;
    std::vector<std::string> order;
  };
  const Case cases[] = {{0, {"NEW", "A", "B"}}, {1, {"A", "NEW", "B"}}, {2, {"A", "B", "NEW"}}};
  for (const Case& c : cases) {
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    g.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
    g.machine.writeFile("INDEXFIL.QKX",
                        testing::indexFileBytes({security("ALPHA", "A", 0), security("BETA", "B", 0)}));
    for (int i = 0; i < c.downs; ++i) g.machine.console.pressExtended(scan::kDown);
    g.machine.console.type("a");
    typeNewSecurity(g.machine.console, "NEW CO", "n", "new");
    g.runEntry(select::runStockSelect);
    const std::string file = g.machine.readFile("INDEXFIL.QKX");
    IndexRecordBytes header{};
    // The index file consists of 64-byte records, the header first, so entry 1 starts at byte 64
    // and entry 3 at byte 192.
    std::copy_n(file.begin(), 64, header.begin());
    EXPECT_EQ(readIndexHeader(header).entryCount, 3) << c.downs;
    for (int i = 0; i < 3; ++i) {
      IndexRecordBytes bytes{};
      std::copy_n(file.begin() + 64 * (i + 1), 64, bytes.begin());
      std::string symbol = decodeIndexRecord(bytes).symbol;
      // The blanks that align the symbol to the right are cut off before the comparison.
      EXPECT_EQ(symbol.substr(symbol.find_first_not_of(' ')), c.order[static_cast<std::size_t>(i)])
          << c.downs << " entry " << i + 1;
    }
    const TextScreen& s = g.wait(-1);
    // Row 4 is the first line of the list, so the new name must stand as many rows below it as
    // Down was pressed.
    EXPECT_EQ(s.text(4 + c.downs, 2, 6), "NEW CO") << c.downs;
    EXPECT_EQ(g.rowAt(s, 24).substr(66), "   3/111 full") << c.downs;
    EXPECT_EQ(g.rowAt(s, 19).substr(0, 4), "The ") << c.downs << ": the legend is back";
  }
}

TEST_F(SelectAdd, NewDailySecurityStoresEveryItemAndCreatesItsHistory) {
  writeIndex({});
  // With an empty index the program asks for the name at once, so no A is typed before it.
  typeNewSecurity(keys(), "INTL BUS MACHINES", "d100", "ibm");
  run();
  // The sign of the size tells the kind of history: -100 is 100 days, a positive size counts weeks
  // and 0 means none. The other values expected here must agree with those typeNewSecurity types.
  IndexRecord expected = security("INTL BUS MACHINES", "IBM", -100, 2.5f, 1.2f);
  expected.exchange = "NYSE";
  expected.goalLow = 40;
  expected.goalHigh = 60;
  expected.limitPrice = 35.5f;
  // Compares the record byte for byte, so that the padding of the fields counts too.
  EXPECT_EQ(asString(entryBytesOnDisk(1)), asString(testing::recordBytes(expected)));
  // The symbol takes six bytes from offset 28 of the entry, which lies behind the 64-byte header.
  EXPECT_EQ(indexOnDisk().substr(64 + 28, 6), "   IBM");
  EXPECT_EQ(headerOnDisk().entryCount, 1);
  EXPECT_EQ(row(4), std::string(" INTL BUS MACHINES       ") + "    IBM" + " (NYSE)" +
                        " 100 DAYS  " + "  2.50 " + "  1.20 " + "  40-60 " + "  35.50");

  const std::string file = f.machine.readFile("DIBM.QKP");
  // One 32-byte record for the header and one for each of the 100 slots, 3232 bytes together.
  ASSERT_EQ(file.size(), 101u * 32u);
  const PriceHistory history = testing::decodedHistory(file);
  EXPECT_EQ(history.header.slotCount, 100);
  EXPECT_EQ(history.header.period, 1);
  EXPECT_EQ(history.header.latestSlot, 100);
  // Made on Friday 12-18-26: the latest slot is the Thursday before, all slots trading days.
  EXPECT_EQ(dateText(history.slots[99].date), "12-17-26");
  for (std::size_t i = 0; i < 100; ++i) {
    const auto date = yearDayOf(history.slots[i].date);
    ASSERT_TRUE(date) << i;
    EXPECT_LE(weekday(*date), 5) << i;
    EXPECT_EQ(history.slots[i].close, 0) << i;
    if (i > 0) {
      // Strictly rising, so that no date occurs twice.
      EXPECT_LT(history.slots[i - 1].date, history.slots[i].date) << i;
    }
  }
}

// Letters are stored in upper case. Plus, minus and underscore are accepted, a blank or a point is
// not, and a digit passes in I-B_9 but not at the start of 1BM. The same symbol may stand in the
// index once as daily and once as weekly; a security without a history clashes with the daily one.
TEST_F(SelectAdd, SymbolRules) {
  struct Case {
    const char* history;
    const char* typed;
    const char* message;  // nullptr: accepted
    const char* stored;
  };
  // The index holds a daily IBM.
  const Case cases[] = {
      {"w52", "ibm", nullptr, "   IBM"},
      {"d100", "IBM+P", nullptr, " IBM+P"},
      {"n", "pzl_b", nullptr, " PZL_B"},
      {"d100", "I-B_9", nullptr, " I-B_9"},
      {"d100", "1BM", "Invalid characters in ticker symbol.", nullptr},
      {"d100", "IB M", "Invalid characters in ticker symbol.", nullptr},
      {"d100", "I.B", "Invalid characters in ticker symbol.", nullptr},
      {"d100", "IBM", "Symbol already exists in index.", nullptr},
      {"n", "IBM", "Symbol already exists in index.", nullptr},
  };
  for (const Case& c : cases) {
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    g.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
    g.machine.writeFile("INDEXFIL.QKX", testing::indexFileBytes({security("INTL BUS", "IBM", -100)}));
    FakeConsole& k = g.machine.console;
    k.type("a").type("X").enter();
    const std::string history = c.history;
    // The first character answers the history question and needs no Enter. The rest is the size,
    // which does: "d100" is D, then 100 and Enter, while "n" asks for no size.
    k.type(history.substr(0, 1));
    if (history.size() > 1) k.type(history.substr(1)).enter();
    k.type(c.typed).enter();
    if (c.message) {
      // After a refusal the symbol is still being asked for, so the dialogue has to be cancelled
      // with Esc and Y before Q can end the program.
      k.esc().type("y").type("q");
    } else {
      for (int i = 0; i < 6; ++i) k.enter();
      k.type("q");
    }
    g.runEntry(select::runStockSelect);
    const std::string file = g.machine.readFile("INDEXFIL.QKX");
    IndexRecordBytes first{};
    std::copy_n(file.begin() + 64, 64, first.begin());
    // No Down was pressed, so an accepted security becomes entry 1. After a refusal the old IBM
    // must still be there.
    if (c.message) {
      bool seen = false;
      // Searched in all the waits, because the last ones already belong to the cancel and no
      // longer to the refusal.
      for (const TextScreen& s : k.waits()) seen = seen || g.rowAt(s, 25) == c.message;
      EXPECT_TRUE(seen) << c.typed;
      EXPECT_EQ(decodeIndexRecord(first).symbol, "   IBM") << c.typed << ": nothing added";
    } else {
      EXPECT_EQ(decodeIndexRecord(first).symbol, c.stored) << c.typed;
    }
  }
}

// An empty symbol brings the request to enter one, a trailing blank the message about invalid
// characters. Neither ends the item: once the position has moved back over the blank, Enter alone
// accepts the IBM that is left.
TEST_F(SelectAdd, TrailingBlankIsRefusedOnceAndEmptySymbolAsked) {
  writeIndex({security("INTL BUS", "IBM", -100)});
  keys().type("a").type("X").enter().type("w").type("52").enter();
  keys().enter();                      // nothing typed yet
  keys().type("ibm ").enter();         // refused, the position moves back over the blank
  keys().enter();                      // accepted as IBM
  skipLaterItems();
  keys().type("q");
  run();
  const int asked = firstWaitShowing(25, "Enter ticker symbol (or press Esc key).");
  // Must be checked before the index is used: f.wait counts a negative one from the last screen
  // and would show the wrong one.
  ASSERT_GE(asked, 0);
  const int refused = firstWaitShowing(25, "Invalid characters in ticker symbol.");
  ASSERT_GT(refused, asked);
  EXPECT_EQ(f.wait(refused).cursorColumn(), 27) << "after IBM, not after the blank";
  EXPECT_EQ(symbolOnDisk(1), "   IBM");
  EXPECT_EQ(entryOnDisk(1).historySize, 52);
  // A weekly history is named W and the symbol without its blanks, a daily one D and the symbol.
  EXPECT_TRUE(f.machine.fileExists("WIBM.QKP"));
  EXPECT_TRUE(f.machine.fileExists("INDEXFIL.QKX"));
}

// Up to the size question Esc cancels at once. From the symbol on it asks first, and the "y" at
// the end of those cases is the answer.
TEST_F(SelectAdd, CancelAtAnyStageLeavesIndexAndFilesAsTheyWere) {
  struct Case {
    const char* stage;
    std::vector<std::string> keys;  // after "a"; "\x1b" is Esc, "\r" Enter
    bool asksCancelDataEntry;
  };
  const Case cases[] = {
      {"name", {"\x1b"}, false},
      {"history", {"NEW CO", "\r", "\x1b"}, false},
      {"size", {"NEW CO", "\r", "d", "\x1b"}, false},
      {"symbol", {"NEW CO", "\r", "d", "60", "\r", "\x1b", "y"}, true},
      {"exchange", {"NEW CO", "\r", "n", "NEW", "\r", "\x1b", "y"}, true},
      {"earnings", {"NEW CO", "\r", "n", "NEW", "\r", "\r", "\x1b", "y"}, true},
      {"dividend", {"NEW CO", "\r", "n", "NEW", "\r", "\r", "\r", "\x1b", "y"}, true},
      {"low goal", {"NEW CO", "\r", "n", "NEW", "\r", "\r", "\r", "\r", "\x1b", "y"}, true},
      {"high goal", {"NEW CO", "\r", "n", "NEW", "\r", "\r", "\r", "\r", "5", "\r", "\x1b", "y"}, true},
      {"limit", {"NEW CO", "\r", "d", "60", "\r", "NEW", "\r", "\r", "\r", "\r", "\r", "\x1b", "y"}, true},
  };
  const std::string original =
      testing::indexFileBytes({security("ALPHA", "A", 0), security("BETA", "B", 0)});
  for (const Case& c : cases) {
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    g.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
    g.machine.writeFile("INDEXFIL.QKX", original);
    g.machine.console.type("a");
    for (const std::string& k : c.keys) g.machine.console.type(k);
    g.machine.console.type("q");
    g.runEntry(select::runStockSelect);
    const std::string file = g.machine.readFile("INDEXFIL.QKX");
    // Everything behind the header must be unchanged. Of the header only the entry count is
    // compared, two bytes at offset 8 with the low byte first.
    EXPECT_EQ(file.substr(64), original.substr(64)) << c.stage;
    EXPECT_EQ(file.substr(8, 2), std::string("\x02\x00", 2)) << c.stage;
    // The limit case is the one that has both a daily history and a symbol by the time of the Esc:
    // even then no file may have been made.
    EXPECT_FALSE(g.machine.fileExists("DNEW.QKP")) << c.stage;
    const TextScreen& s = g.wait(-1);
    EXPECT_EQ(s.text(4, 2, 5), "ALPHA") << c.stage;
    EXPECT_EQ(s.text(5, 2, 4), "BETA") << c.stage;
    // The line opened for the new security is gone again, and the two old entries are back on rows
    // 4 and 5.
    EXPECT_EQ(g.rowAt(s, 6), "") << c.stage;
    EXPECT_EQ(g.rowAt(s, 24).substr(66), "   2/111 full") << c.stage;
    if (c.asksCancelDataEntry) {
      // The last wait took the Q, so the one before it is the question that Y answered.
      EXPECT_EQ(g.rowAt(g.wait(-2), 24), "Cancel data entry (Y=Yes, N=No)?") << c.stage;
    }
  }
}

TEST_F(SelectAdd, NoAtCancelDataEntryAsksTheSameItemAgain) {
  writeIndex({});
  keys().type("NEW CO").enter().type("n").type("NEW").enter();
  keys().esc().type("n");
  keys().type("amex").enter();
  // The exchange is answered, which leaves five items: earnings, dividend, both goals and the
  // limit price.
  for (int i = 0; i < 5; ++i) keys().enter();
  keys().type("q");
  run();
  const int question = firstWaitShowing(24, "Cancel data entry");
  ASSERT_GE(question, 0);
  EXPECT_EQ(rowOf(f.wait(question), 24), "Cancel data entry (Y=Yes, N=No)?");
  EXPECT_EQ(rowOf(f.wait(question), 19), "Enter the exchange (NYSE, AMEX, OTC, etc.):") << "row 19 stays";
  // The wait after the N must show the exchange question again, not the next item.
  EXPECT_EQ(rowOf(f.wait(question + 1), 19), "Enter the exchange (NYSE, AMEX, OTC, etc.):");
  EXPECT_EQ(entryOnDisk(1).exchange, "AMEX");
  EXPECT_EQ(symbolOnDisk(1), "   NEW");
}

// A size must lie between 31 and 319. Zero, or Enter alone, is accepted as well and means no
// history, so no file is made.
TEST_F(SelectAdd, HistorySizeQuestion) {
  struct Case {
    std::vector<std::string> keys;  // after "d"
    std::int16_t stored;
    bool refused;
  };
  const std::string backspace(1, '\b');
  // A refused number can be edited. After 30 is refused, typing 0 makes it 300. After 320, two
  // backspaces leave the 3 and 19 makes it 319. The stored sizes are negative because D was
  // chosen.
  const Case cases[] = {
      {{"30", "\r", "0", "\r"}, -300, true},
      {{"320", "\r", backspace, backspace, "19", "\r"}, -319, true},
      {{"31", "\r"}, -31, false},
      {{"0", "\r"}, 0, false},
      {{"\r"}, 0, false},
  };
  for (const Case& c : cases) {
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    g.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
    g.machine.writeFile("INDEXFIL.QKX", testing::indexFileBytes({}));
    FakeConsole& k = g.machine.console;
    k.type("X").enter().type("d");
    for (const std::string& key : c.keys) k.type(key);
    k.type("XYZ").enter();
    for (int i = 0; i < 6; ++i) k.enter();
    k.type("q");
    g.runEntry(select::runStockSelect);
    const std::string first = c.keys.front();
    bool refusedSeen = false;
    for (const TextScreen& s : k.waits()) {
      if (g.rowAt(s, 25) != "Too big or too small") continue;
      refusedSeen = true;
      // Column 71 is where the digits begin; they must still be there while the message is up.
      EXPECT_EQ(s.text(19, 71, 3).substr(0, first.size()), first) << "the digits stay in the block";
    }
    EXPECT_EQ(refusedSeen, c.refused) << first;
    const std::string file = g.machine.readFile("INDEXFIL.QKX");
    IndexRecordBytes bytes{};
    std::copy_n(file.begin() + 64, 64, bytes.begin());
    EXPECT_EQ(decodeIndexRecord(bytes).historySize, c.stored) << first;
    EXPECT_EQ(g.machine.fileExists("DXYZ.QKP"), c.stored != 0) << first;
  }
  // The question itself.
  testing::ProgramFixture g(ProgramKind::kStockSelect);
  g.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
  g.machine.writeFile("INDEXFIL.QKX", testing::indexFileBytes({}));
  // Five waits follow: for the X, its Enter, the history question at index 2, the same question
  // after the wrong x at 3, and the size question at 4, where the keys run out.
  g.machine.console.type("X").enter().type("x").type("w");
  g.runEntry(select::runStockSelect);
  const TextScreen& history = g.wait(2);
  EXPECT_EQ(g.rowAt(history, 19), "You may enter new volume and price data on a daily or weekly basis for this");
  EXPECT_EQ(g.rowAt(history, 20), "security.  Press D for Daily entry, W for Weekly entry, or N for None:");
  // Column 18 is the D of "Press D", drawn in the highlight colour.
  EXPECT_EQ(history.cell(20, 18).colourNumber(), 15);
  EXPECT_EQ(history.cursorColumn(), 71);
  EXPECT_EQ(g.rowAt(g.wait(3), 25), "Wrong key pressed, try again.");
  const TextScreen& size = g.wait(4);
  EXPECT_EQ(g.rowAt(size, 19), "What is the maximum number of days or weeks of data you wish to keep?");
  EXPECT_EQ(g.rowAt(size, 20), "Enter a number between 31 and 319 (or press the Esc key to cancel).");
  EXPECT_EQ(size.cell(19, 70).background(), 7);
  EXPECT_EQ(size.cursorColumn(), 71);
  // While the history is chosen the line shows the history item of the new security.
  EXPECT_EQ(history.text(4, 40, 11), std::string(11, ' '));
  // The history item is still blank, but its background marks it as the one being asked for.
  EXPECT_EQ(history.cell(4, 45).background(), 7);
}

// The high goal starts at zero, so a low goal of 50 lifts it to 50. A high goal of 40 is then
// below the low one, and the refusal goes back to the low goal, not just to the high one. The
// second pair, 20 and 30, is accepted.
TEST_F(SelectAdd, LowGoalAboveHighRaisesItAndAFalseHighIsRefused) {
  writeIndex({});
  keys().type("X").enter().type("n").type("X").enter();
  keys().enter().enter().enter();   // exchange, earnings, dividend
  keys().type("50").enter();        // low 50 raises the high goal to 50
  keys().type("40").enter();        // high 40 under the low one
  keys().type("20").enter().type("30").enter();
  keys().enter();                   // limit price
  keys().type("q");
  run();
  const int high = firstWaitShowing(22, "Enter the HIGHEST estimate next:");
  ASSERT_GE(high, 0);
  EXPECT_EQ(f.wait(high).text(4, 65, 9), "  50-50  ");
  EXPECT_EQ(f.wait(high).cell(4, 67).background(), 7) << "drawn highlighted";
  const int refused = firstWaitShowing(25, "Low exceeds high value, try again.");
  ASSERT_GT(refused, high);
  EXPECT_EQ(rowOf(f.wait(refused), 22).substr(0, 32), "Enter the LOWEST estimate first:");
  EXPECT_EQ(entryOnDisk(1).goalLow, 20);
  EXPECT_EQ(entryOnDisk(1).goalHigh, 30);
  // The wait before the first high question took the Enter that ended the low goal, so it still
  // shows the text put up for the low one.
  EXPECT_EQ(rowOf(f.wait(high - 1), 19), "What are the low and high estimates for the 3-5 year price goal for this stock?");
  EXPECT_EQ(rowOf(f.wait(high - 1), 21), "Enter zero where either or both of the price goals are not known or don't apply.");
}

// Y and Esc both keep the file that is there; only N replaces it.
TEST_F(SelectAdd, ExistingHistoryFileKeptOrReplaced) {
  struct Case {
    std::string answer;
    std::int16_t stored;
    std::size_t fileSlots;
    bool pricesKept;
  };
  // When the file is kept, the entry takes its size from the file: 52 weeks were typed, but 60 are
  // stored. After N the typed 52 holds for both the entry and the new file.
  const Case cases[] = {{"y", 60, 60, true}, {"\x1b", 60, 60, true}, {"n", 52, 52, false}};
  for (const Case& c : cases) {
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    g.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
    g.machine.writeFile("INDEXFIL.QKX", testing::indexFileBytes({}));
    const std::string old = testing::historyFileBytes(todayFrom(g.machine.clock.today()),
                                                      HistoryKind::kWeekly, 60);
    g.machine.writeFile("WIBM.QKP", old);
    typeNewSecurity(g.machine.console, "IBM CORP", "w52", "IBM");
    g.machine.console.type(c.answer).type("q");
    g.runEntry(select::runStockSelect);
    // The last wait took the Q, so the question is the one before it.
    const TextScreen& question = g.wait(-2);
    EXPECT_EQ(g.rowAt(question, 19),
              "Price history file already exists.  Do you want to keep it (Y=Yes, N=No)?");
    const std::string file = g.machine.readFile("INDEXFIL.QKX");
    IndexRecordBytes bytes{};
    std::copy_n(file.begin() + 64, 64, bytes.begin());
    EXPECT_EQ(decodeIndexRecord(bytes).historySize, c.stored) << c.answer;
    const PriceHistory history = testing::decodedHistory(g.machine.readFile("WIBM.QKP"));
    EXPECT_EQ(history.slots.size(), c.fileSlots) << c.answer;
    // The kept file must be the same byte for byte, not merely hold the same number of slots.
    EXPECT_EQ(g.machine.readFile("WIBM.QKP") == old, c.pricesKept) << c.answer;
  }
}

// The name is that of a daily history but the contents are weekly. The security is still added,
// with size 0 and NONE on its line, and the file stays as it was.
TEST_F(SelectAdd, ExistingFileOfTheOtherPeriodIsNotTakenOver) {
  writeIndex({});
  const std::string weekly = testing::historyFileBytes(today(), HistoryKind::kWeekly, 60);
  f.machine.writeFile("DIBM.QKP", weekly);
  typeNewSecurity(keys(), "IBM CORP", "d100", "IBM");
  run();
  EXPECT_EQ(row(25), "Price history file not available.");
  EXPECT_EQ(entryOnDisk(1).historySize, 0);
  EXPECT_EQ(f.machine.readFile("DIBM.QKP"), weekly);
  EXPECT_EQ(last().text(4, 40, 11), "    NONE   ");
}

// A damaged file of the name is neither kept nor written over: its message, the security added
// without a history, the file as it was.
TEST(SelectAddDamaged, ADamagedExistingFileIsNeitherKeptNorReplaced) {
  // A good daily file of the very size typed below, so that the damage alone can be the reason for
  // turning it down.
  const std::string good = testing::historyFileOfToday(HistoryKind::kDaily, 100);
  for (const testing::DamagedHistory& d : testing::damagedHistories(good)) {
    SCOPED_TRACE(d.what);
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    g.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
    g.machine.writeFile("INDEXFIL.QKX", testing::indexFileBytes({}));
    g.machine.writeFile("DIBM.QKP", d.bytes);
    typeNewSecurity(g.machine.console, "IBM CORP", "d100", "IBM");
    g.runEntry(select::runStockSelect);
    // The question whether to keep the file must not come up on any screen, since a damaged file
    // is not offered for keeping.
    for (const TextScreen& s : g.machine.console.waits())
      EXPECT_EQ(g.rowAt(s, 19).find("already exists"), std::string::npos);
    EXPECT_EQ(g.rowAt(g.wait(-1), 25), "Price history file is damaged!");
    EXPECT_EQ(g.wait(-1).text(4, 40, 11), "    NONE   ");
    const std::string index = g.machine.readFile("INDEXFIL.QKX");
    IndexRecordBytes bytes{};
    std::copy_n(index.begin() + 64, 64, bytes.begin());
    EXPECT_EQ(decodeIndexRecord(bytes).historySize, 0);
    EXPECT_EQ(decodeIndexRecord(bytes).symbol, "   IBM");
    EXPECT_TRUE(testing::sameFile(g.machine.readFile("DIBM.QKP"), d.bytes));
  }
}

// The security itself survives a full disk: the entry is stored with its symbol and size 0, and no
// part of the history file is left behind.
TEST_F(SelectAdd, FullDiskLeavesTheSecurityWithoutHistory) {
  writeIndex({});
  // Only commits of .QKP files fail, with code 61, so the index can still be written.
  f.machine.faults.add({FileOperation::kCommit, 61, 1, true, ".QKP"});
  typeNewSecurity(keys(), "IBM CORP", "d100", "IBM");
  // The notice accepts Esc alone. The x before it checks that another key brings the message about
  // a wrong key and leaves the notice waiting.
  keys().type("x").esc();
  run();
  const int full = firstWaitShowing(25, "Data disk is full!");
  ASSERT_GE(full, 0);
  const TextScreen& s = f.wait(full);
  EXPECT_EQ(rowOf(s, 19), "In order to add another stock, it will be necessary to delete an");
  EXPECT_EQ(rowOf(s, 20), "existing stock from this disk, or to start with another data disk.");
  EXPECT_EQ(rowOf(s, 21), "Press the Esc key to restore the menu.");
  EXPECT_EQ(s.cursorRow(), 21);
  EXPECT_EQ(s.cursorColumn(), 39);
  EXPECT_EQ(s.text(4, 40, 11), "    NONE   ");
  EXPECT_EQ(rowOf(f.wait(full + 1), 25), "Wrong key pressed, try again.");
  EXPECT_EQ(entryOnDisk(1).historySize, 0);
  EXPECT_EQ(symbolOnDisk(1), "   IBM");
  EXPECT_FALSE(f.machine.fileExists("DIBM.QKP"));
}

// Esc gives up the history file but not the security, which is stored with size 0. It is not the
// cancel of the data entry, whose items have all been answered by then.
TEST_F(SelectAdd, EscAtTheDrivePromptOfTheSetUpLeavesNoHistory) {
  writeIndex({});
  // Code 71 is the one for a drive that is not ready. Naming the file keeps the fault away from
  // the index.
  f.machine.faults.add({FileOperation::kOpenRandom, 71, 1, true, "DIBM.QKP"});
  typeNewSecurity(keys(), "IBM CORP", "d100", "IBM");
  keys().esc();
  run();
  const int prompt = firstWaitShowing(25, "Disk drive not ready.");
  ASSERT_GE(prompt, 0);
  EXPECT_EQ(rowOf(f.wait(prompt), 24), "Press Enter to continue, or Esc to cancel.");
  EXPECT_EQ(entryOnDisk(1).historySize, 0);
  EXPECT_EQ(symbolOnDisk(1), "   IBM");
  EXPECT_EQ(last().text(4, 40, 11), "    NONE   ");
}

// A deleted security can be re-inserted as long as its history file is there, so the file outlives
// the deletion. Adding the same symbol with the same kind of history needs that file name: the old
// file is removed first, without the question about keeping it, and the deletion can no longer be
// undone.
TEST_F(SelectAdd, SameSymbolAsThePendingDeletionRemovesItsFileFirst) {
  struct Case {
    const char* history;
    std::size_t dailySlots;
  };
  // The daily IBM takes over DIBM.QKP, which then has 60 slots. The weekly one uses WIBM.QKP, so
  // the old daily file keeps its 100.
  const Case cases[] = {{"d60", 60}, {"w52", 100}};
  for (const Case& c : cases) {
    testing::ProgramFixture g(ProgramKind::kStockSelect);
    g.machine.writeFile("QKSETUP2.CTL", testing::settingsBytes('A'));
    g.machine.writeFile("INDEXFIL.QKX", testing::indexFileBytes(
                                            {security("IBM", "IBM", -100), security("ALPHA", "A", 0)}));
    const Today today = todayFrom(g.machine.clock.today());
    g.machine.writeFile("DIBM.QKP", testing::historyFileBytes(today, HistoryKind::kDaily, 100));
    // W and Y delete the IBM on the first line, and A then opens the dialogue for the new one.
    g.machine.console.type("w").type("y").type("a");
    typeNewSecurity(g.machine.console, "IBM AGAIN", c.history, "IBM");
    // R tries to bring the deleted entry back; the message on the last screen tells whether there
    // was still one.
    g.machine.console.type("r");
    g.runEntry(select::runStockSelect);
    for (const TextScreen& s : g.machine.console.waits())
      EXPECT_EQ(g.rowAt(s, 19).find("already exists"), std::string::npos) << c.history;
    ASSERT_TRUE(g.machine.fileExists("DIBM.QKP")) << c.history;
    EXPECT_EQ(testing::decodedHistory(g.machine.readFile("DIBM.QKP")).slots.size(), c.dailySlots)
        << c.history;
    // Only the weekly one left the deleted daily IBM to re-insert.
    const bool restorable = g.rowAt(g.wait(-1), 25) != "No Deleted entry available to Re-insert.";
    EXPECT_EQ(restorable, c.history[0] == 'w') << c.history;
  }
}

}  // namespace
}  // namespace qk
