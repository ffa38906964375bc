#include <gtest/gtest.h>

#include "tests/damaged_histories.h"
#include "tests/data_file_fixture.h"
#include "tests/entry_test_fixture.h"

namespace qk {
namespace {

using testing::EntryTest;
using testing::entryHistory;

TEST_F(EntryTest, StartShowsTheLatestSlotsWithTheFrameAndTheCommands) {
  writeIndex({ibm()});
  writeHistory(entryHistory(40, 13));  // the ring wraps: slot 13 is the latest
  run();
  ASSERT_FALSE(keys().waits().empty());
  EXPECT_EQ(row(1), "INTL BUSINESS MACHINES      IBM(NYSE)          DATA ENTRY SCREEN - RELEASE 2.54");
  // Price 59, yield 2/59; goals 60 and 80.
  EXPECT_EQ(row(2).substr(0, 22), "ANN.POTENTIAL RETURN =");
  EXPECT_EQ(row(2).substr(55), "P/E = 14.8  YIELD = 3.39");
  EXPECT_EQ(row(5), "         DATE     (100s)    HIGH      LOW       CLOSE");
  // Rows 7 to 17 show eleven slots. The dates step by weekdays, so row 7 is ten weekdays before
  // 12-18-26, and the next update skips the weekend to 12-21-26.
  EXPECT_EQ(row(17), "       12-18-26     100    59.500    58.500    59.000");
  EXPECT_EQ(row(7).substr(7, 8), "12-04-26");
  EXPECT_EQ(row(22).substr(0, 39), "U=Update volume and prices for 12-21-26");
  EXPECT_EQ(row(24), "Press appropriate key for required function:");
  // The selected cell is the latest slot's volume, in the selector block colours.
  EXPECT_EQ(last().cell(17, 16).attribute, makeAttribute(0, 7));
  // The next field on the same row keeps the normal colours, so the block covers one cell and not
  // the whole line.
  EXPECT_EQ(last().cell(17, 25).attribute, makeAttribute(7, 0));
}

TEST_F(EntryTest, BrowsingScrollsAcrossTheWrapAndStopsAtTheEnds) {
  writeIndex({ibm()});
  // With 40 slots and the latest in slot 13, the oldest is slot 14, which is index 13 in the
  // zero-based slots used below.
  writeHistory(entryHistory(40, 13));
  keys().press(Key::extended(scan::kDown));  // at the latest slot
  keys().press(Key::extended(scan::kPageUp));  // top to the window's top: 10 slots up
  for (int i = 0; i < 11; ++i) keys().press(Key::extended(scan::kUp));
  keys().press(Key::extended(scan::kHome));
  keys().press(Key::extended(scan::kUp));
  run();
  const auto& waits = keys().waits();
  // The first screen is drawn before a key is read, so the effect of key n shows on wait n,
  // counting keys from 1: Down on 1, PgUp on 2, the eleven Ups on 3 to 13, Home on 14 and the last
  // Up on 15.
  ASSERT_GE(waits.size(), 16u);
  EXPECT_EQ(f.rowAt(waits[1], 25), "Selector block is at most recent entry.");
  // PgUp: the list starts 10 slots earlier and its top is selected.
  EXPECT_EQ(waits[2].text(7, 8, 8), "11-20-26");
  EXPECT_EQ(waits[2].cell(7, 16).attribute, makeAttribute(0, 7));
  // Eleven Ups from the top line scroll one line each.
  EXPECT_EQ(waits[13].text(7, 8, 8), "11-05-26");
  EXPECT_EQ(waits[13].text(8, 8, 8), "11-06-26");
  // Home shows the oldest slot on top; Up there says so.
  EXPECT_EQ(waits[14].text(7, 8, 8), dateText(entryHistory(40, 13).slots[13].date));
  EXPECT_EQ(f.rowAt(waits[15], 25), "Selector block is at the oldest entry.");
}

TEST(EntryStart, ExitsWhenNoSecurityWithAHistoryCanBeUsed) {
  struct Case {
    const char* what;
    std::vector<IndexRecord> entries;
    std::int16_t selected;
    std::int16_t stamp;
    std::string keys;  // answers to the prompts
    char letter;
    const char* program;
  };
  testing::EntryMachine sample;
  IndexRecord none = sample.ibm();
  none.historySize = 0;
  const Case cases[] = {
      {"no history kept", {none}, 1, testing::kEntryStamp, "", 'M', "QKMMENU2"},
      {"the selected entry beyond the count", {sample.ibm()}, 2, testing::kEntryStamp, "", 'M', "QKMMENU2"},
      {"the selected entry 0", {sample.ibm()}, 0, testing::kEntryStamp, "", 'M', "QKMMENU2"},
      {"the selected entry negative", {sample.ibm()}, -1, testing::kEntryStamp, "", 'M', "QKMMENU2"},
      {"another stamp, given up", {sample.ibm()}, 1, 5, "\x1b", 'S', "QKMMENU2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::EntryMachine m;
    m.writeIndex(c.entries, c.selected);
    m.writeHistory(entryHistory(40, 40));
    m.keys().type(c.keys);
    m.run('E', c.stamp);
    EXPECT_EQ(m.f.machine.programs.started(), c.program);
    EXPECT_EQ(m.letterOnDisk(), c.letter);
  }
}

}  // namespace
}  // namespace qk

namespace qk {
namespace {

using testing::EntryTest;
using testing::entryHistory;

TEST_F(EntryTest, AHistoryTooBigIsRefusedWithOnlyEscBackToTheStockSelectScreen) {
  writeIndex({ibm()});
  // A file of 320 slots: one more slot than the largest history, announced in the header.
  std::string file = testing::historyBytes(entryHistory(319, 319));
  // The last 32 bytes are one slot record, and repeating them makes the file as long as its header
  // will claim.
  file += file.substr(file.size() - 32);
  // Two 16-bit header fields get 320, low byte first: 0x140 is stored as 40 01. Both are changed
  // so that the header agrees with the added slot.
  for (std::size_t at : {6u, 8u}) {
    file[at] = static_cast<char>(320 & 0xFF);
    file[at + 1] = static_cast<char>(320 >> 8);
  }
  f.machine.writeFile("DIBM.QKP", file);
  // The x is there to be refused: wait 0 shows the reason for stopping, wait 1 the wrong-key
  // message, and only then does Esc leave.
  keys().type("x").esc();
  run();
  ASSERT_GE(keys().waits().size(), 2u);
  EXPECT_EQ(f.rowAt(keys().waits()[0], 25), "Price history too big for this program.");
  EXPECT_EQ(f.rowAt(keys().waits()[0], 14), "Press the Esc key to return to the Stock Select screen.");
  EXPECT_EQ(f.rowAt(keys().waits()[1], 25), "Wrong key pressed, try again.");
  EXPECT_EQ(f.machine.programs.started(), "QKADDEL2");
  EXPECT_EQ(letterOnDisk(), 'A');
}

TEST_F(EntryTest, AMissingHistoryGivenUpGoesBackToTheStockSelectScreen) {
  writeIndex({ibm()});
  // No history file is written although the index lists the security, so the first key wait is
  // already the prompt about the missing file.
  keys().esc();
  run();
  ASSERT_FALSE(keys().waits().empty());
  EXPECT_EQ(f.rowAt(keys().waits()[0], 25), "Price history missing from data disk.");
  EXPECT_EQ(f.machine.programs.started(), "QKADDEL2");
  EXPECT_FALSE(f.machine.fileExists("DIBM.QKP")) << "nothing was created";
}

// A damaged history is refused where a missing one would be, for the entry screen and for the
// chart alike: the message and the diskette prompt, Esc back to the stock select screen, the
// file as it was.
TEST(EntryStartDamaged, ADamagedHistoryIsRefusedAndLeftAsItWas) {
  for (const char letter : {'E', 'G'}) {
    for (const testing::DamagedHistory& d : testing::damagedHistories(testing::historyBytes(entryHistory(100, 60)))) {
      SCOPED_TRACE(d.what + " at " + letter);
      testing::EntryMachine m;
      m.writeIndex({m.ibm()});
      m.f.machine.writeFile("DIBM.QKP", d.bytes);
      m.keys().esc();
      m.run(letter);
      ASSERT_EQ(m.keys().waits().size(), 1u);
      EXPECT_EQ(m.f.rowAt(m.keys().waits()[0], 25), "Price history file is damaged!");
      EXPECT_EQ(m.f.rowAt(m.keys().waits()[0], 23), "Insert the correct diskette in the system drive and close the door.");
      EXPECT_EQ(m.f.machine.programs.started(), "QKADDEL2");
      EXPECT_TRUE(testing::sameFile(m.f.machine.readFile("DIBM.QKP"), d.bytes));
    }
  }
}

TEST_F(EntryTest, TheChartStartChecksTheAdapterAndTheData) {
  struct Case {
    const char* what;
    bool graphics;
    bool data;
    const char* message;
  };
  // Each case removes one requirement and keeps the other, so the message can have only one cause.
  const Case cases[] = {
      {"no graphics at all", false, true, "CGA (graphics adapter) not available."},
      {"no data in any slot", true, false, "No price history data has been entered."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::EntryMachine m;
    m.writeIndex({m.ibm()});
    PriceHistory history = entryHistory(40, 40);
    // A slot counts as empty here with both close and volume at zero; the slots themselves stay in
    // the ring.
    if (!c.data)
      for (HistorySlot& slot : history.slots) slot.close = slot.volume = 0;
    m.writeHistory(history);
    m.f.machine.console.setGraphicsPresent(c.graphics);
    m.f.machine.graphics.setCanShowPixels(c.graphics);
    m.run('G');
    ASSERT_FALSE(m.keys().waits().empty());
    EXPECT_EQ(m.f.rowAt(m.keys().waits()[0], 25), c.message);
    // The command prompt on row 24 shows that the program fell back to the entry screen with its
    // message instead of ending.
    EXPECT_EQ(m.f.rowAt(m.keys().waits()[0], 24), "Press appropriate key for required function:");
  }
}

}  // namespace
}  // namespace qk
