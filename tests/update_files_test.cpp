/*
 * Runs the update of the price histories on a fake machine with scripted keys, clock and disk,
 * then checks the files, the screen and the new-data flag. A run object takes ring files onto its
 * disk, queues the keys, draws the table and hands control to updateHistories; the tests then read
 * back the files and the screens captured at the key waits. A full run needs six date digits,
 * Enter for the date and Enter for the warning. Later tests inject disk faults, a hang-up and
 * power cuts to pin down which files change and when the flag is cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/damaged_histories.h"
#include "tests/data_file_fixture.h"
#include "tests/update_history_fixture.h"
#include "tests/update_test_fixture.h"
#include "update/update_command.h"

namespace qk {
namespace {

using testing::datedRing;
using testing::dayOf89;
using testing::decodedHistory;
using testing::historyBytes;
using testing::latestOf;
using update::PriceRow;
using update::Redraw;
using update::UpdateScreen;

// Pads the ticker with spaces to six characters, so "AB" gets four. It must not be longer than
// six: 6 - size() is unsigned and would wrap to a huge count. The previous price keeps its
// default, so a test can tell whether the update filled it in.
PriceRow rowOf(const std::string& ticker, float volume, float high, float low, float current) {
  PriceRow row;
  row.ticker = ticker + std::string(6 - ticker.size(), ' ');
  row.volume = volume;
  row.high = high;
  row.low = low;
  row.current = current;
  return row;
}

// U on a screen whose table holds `rows` (typed values, the new-data flag set), with the clock
// at `today` and `keys` typed at the date entry and the prompts.
class UpdateRun {
 public:
  testing::ProgramFixture f{ProgramKind::kPriceUpdate};
  UpdateScreen s;
  Redraw redraw = Redraw::kNothing;
  // False when the program ended before updateHistories came back, as happens when the typed keys
  // run out at a prompt.
  bool returned = false;

  void put(const std::string& name, const PriceHistory& history) {
    f.machine.writeFile(name, historyBytes(history));
  }
  // Decodes from the fake disk at each call, so a comparison sees what was really written and not
  // what the update held in memory.
  PriceHistory onDisk(const std::string& name) { return decodedHistory(f.machine.readFile(name)); }

  // The clock and the keys are set before run() takes control, since the test can't step in once
  // the program is waiting. The rows move into the screen; results such as the previous price are
  // read from s.rows afterwards.
  void update(bool weekly, std::vector<PriceRow> rows, const std::string& keys,
              CalendarDate today = {1989, 1, 20}, std::string_view dataPath = "") {
    f.machine.clock.set(today);
    f.machine.console.type(keys);
    s.weekly = weekly;
    s.rows = std::move(rows);
    s.newData = true;
    returned = f.run([&](Program& p) {
      // The settings letter has to agree with s.weekly. The same letter begins the names of the
      // history files: DAB.QKP is read by a daily run, WAB.QKP by a weekly one.
      p.settings = SettingsRecord(testing::settingsBytes(weekly ? 'W' : 'D', dataPath));
      s.today = todayFrom(p.platform.clock.today());
      // The window is worked out from the row count, so the rows must be in place by now. The
      // table is drawn before the update because the update changes parts of it: it reprints the
      // previous price and moves the selector block.
      fillWindow(s.window, s.rowCount(), update::kTableRules);
      update::drawUpdateFrame(p, s);
      update::drawTableWindow(p, s);
      redraw = update::updateHistories(p, s);
    });
  }
  const TextScreen& wait(int i) { return f.wait(i); }
  std::string rowAt(int waitIndex, int r) { return f.rowAt(f.wait(waitIndex), r); }
};

// Tests that need a single run use the inherited members directly. Tests that loop over cases make
// a new UpdateRun for each case, so no file, key or captured screen carries over.
class UpdateFilesTest : public ::testing::Test, public UpdateRun {};

TEST_F(UpdateFilesTest, TheDateQuestionNamesTodayAndTheRuleOfTheRun) {
  struct Case {
    bool weekly;
    const char* row21;
    const char* row22;
  };
  const Case cases[] = {
      {true, "If you enter a date which falls on any day other than on a Friday, the program",
       "will update prices for the PREVIOUS Friday."},
      {false, "Should the date be on a weekend, data for the PREVIOUS Friday will be updated.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weekly ? "weekly" : "daily");
    UpdateRun t;
    // Esc is the first key, so wait 0 shows the date question and nothing after it has been drawn.
    t.update(c.weekly, {rowOf("AB", 5, 12, 10, 11)}, "\x1b");
    ASSERT_TRUE(t.returned);
    EXPECT_EQ(t.redraw, Redraw::kCommandArea);
    EXPECT_EQ(t.rowAt(0, 19), "Enter the date for which current prices are to be updated:");
    EXPECT_EQ(t.rowAt(0, 20), "(Press Enter by itself to use the current DOS system date, which is 01-20-89).");
    EXPECT_EQ(t.rowAt(0, 21), c.row21);
    EXPECT_EQ(t.rowAt(0, 22), c.row22);
    const TextScreen& screen = t.wait(0);
    // Column 8 is the E of "Enter" and column 69 the first digit of the date. Column 1, the
    // opening bracket, gives the plain colour to compare with.
    EXPECT_EQ(screen.cell(20, 8).attribute, screen.cell(20, 69).attribute) << "Enter and today in highlight";
    EXPECT_NE(screen.cell(20, 8).attribute, screen.cell(20, 1).attribute);
    EXPECT_TRUE(t.s.newData) << "Esc at the date changes nothing";
  }
}

TEST_F(UpdateFilesTest, DateEntryRefusesWhatIsNoUpdateDate) {
  struct Case {
    const char* typed;
    CalendarDate today;
    const char* message;  // empty: accepted, the warning follows
  };
  // With the clock at 01-20-89, 01-21-89 is one day too late and 12-31-79 one day too early.
  // 12-31-88 was a Saturday, so a weekend date passes the entry. 02-29-00 passes under a 2026
  // clock, where 00 means 2000, a leap year.
  const Case cases[] = {
      {"123188", {1989, 1, 20}, ""},
      {"022900", {2026, 12, 18}, ""},
      {"012189", {1989, 1, 20}, "Must be between 1-1-80 and current date."},
      {"123179", {1989, 1, 20}, "Must be between 1-1-80 and current date."},
      {"023089", {1989, 1, 20}, "Improper month, day or year"},
      {"130189", {1989, 1, 20}, "Improper month, day or year"},
      {"12318", {1989, 1, 20}, "6 digits only, in mmddyy format"},
      {"12a188", {1989, 1, 20}, "6 digits only, in mmddyy format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    UpdateRun t;
    // No key follows the Enter, so the run ends at the next wait, and the screen captured there
    // holds the reply to the date.
    t.update(false, {rowOf("S1", 0, 0, 0, -1)}, std::string(c.typed) + "\r", c.today);
    // A screen is captured before each key is taken: n characters and the Enter use waits 0 to n,
    // and the reply is on wait n + 1. For "12318" that is wait 6, for a six-character entry wait
    // 7.
    const int after = static_cast<int>(std::string(c.typed).size()) + 1;
    ASSERT_GT(static_cast<int>(t.f.machine.console.waits().size()), after);
    if (*c.message) {
      EXPECT_EQ(t.rowAt(after, 25), c.message);
      EXPECT_EQ(t.rowAt(after, 19).substr(0, 20), "Enter the date for w") << "the field is edited again";
    } else {
      EXPECT_EQ(t.rowAt(after, 19).substr(0, 8), "WARNING:");
      EXPECT_EQ(t.rowAt(after, 24), "Press Enter to continue, or Esc to cancel.");
    }
  }
}

// Where the prices of one row land: the file's ring before, the date typed, the row, and the
// slot expected to hold the prices afterwards.
TEST_F(UpdateFilesTest, PricesGoIntoTheSlotOfTheUpdateDate) {
  struct Case {
    const char* what;
    bool weekly;
    PriceHistory before;
    const char* typed;
    float price;                  // the row's current price (-1 a holiday)
    float expectedDate;           // of the latest slot afterwards
    int added;                    // slots dropped from the oldest end
    std::vector<float> placeholders;  // dates of added slots left without data
  };
  // The weekly ring holds the Fridays 12-23, 12-30 and 01-06. 01-19-89 is a Thursday, so one slot
  // is added for 01-13. In the daily cases 01-15 is a Sunday and goes back to Friday 01-13, and a
  // ring ending on Friday 01-06 needs 01-09, 01-10 and 01-11: three slots, of which the first two
  // stay without prices.
  const Case cases[] = {
      {"weekly Friday extension stops before the Friday after the date", true,
       datedRing(dayNumberOf(68, 12, 23), 7, {20, 21, 22}), "011989", 23, dayOf89(1, 13), 1, {}},
      {"daily weekend date goes to the Friday before", false, datedRing(dayOf89(1, 9), 1, {20, 21, 22, 23}),
       "011589", 24, dayOf89(1, 13), 1, {}},
      {"daily placeholders for the weekdays between", false, datedRing(dayOf89(1, 2), 1, {20, 21, 22, 23, 24}),
       "011189", 24, dayOf89(1, 11), 3, {dayOf89(1, 9), dayOf89(1, 10)}},
      {"a daily holiday row writes close -1", false, datedRing(dayOf89(1, 10), 1, {20, 21}), "011289", -1,
       dayOf89(1, 12), 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateRun t;
    const std::string name = std::string(c.weekly ? "W" : "D") + "AB.QKP";
    t.put(name, c.before);
    // The first Enter ends the date, the second accepts the warning. The volume of 7 is expected
    // in the slot in the holiday case too, so there the close alone marks the holiday.
    t.update(c.weekly, {rowOf("AB", 7, c.price + 1, c.price - 1, c.price)}, std::string(c.typed) + "\r\r");
    ASSERT_TRUE(t.returned);
    const PriceHistory after = t.onDisk(name);
    ASSERT_EQ(after.slots.size(), c.before.slots.size()) << "the ring keeps its size";
    const HistorySlot& latest = latestOf(after);
    EXPECT_EQ(latest.date, c.expectedDate);
    EXPECT_EQ(latest.close, c.price);
    EXPECT_EQ(latest.volume, 7);
    for (std::size_t k = 0; k < c.placeholders.size(); ++k) {
      // Chronological positions count from 1 at the oldest slot, and the placeholders sit just
      // before the latest. With 5 slots and 2 placeholders the first is at 5 - 1 - 2 + 1 + 0 = 3
      // and the second at 4. The slot number returned counts from 1 as well, hence the - 1 at the
      // index.
      const int slot = chronologicalSlot(after.header, after.header.slotCount - 1 - static_cast<int>(c.placeholders.size()) +
                                                           1 + static_cast<int>(k));
      EXPECT_EQ(after.slots[static_cast<std::size_t>(slot - 1)].date, c.placeholders[k]);
      EXPECT_EQ(after.slots[static_cast<std::size_t>(slot - 1)].close, 0);
    }
    // The slot now oldest is the one that had index `added` before. Three slots added to the ring
    // of 01-02 to 01-06 push out 01-02, 01-03 and 01-04 and leave 01-05, index 3, as the oldest.
    const int oldest = chronologicalSlot(after.header, 1);
    EXPECT_EQ(after.slots[static_cast<std::size_t>(oldest - 1)],
              c.before.slots[static_cast<std::size_t>(c.added)])
        << "the oldest slots gave way to the added ones";
    EXPECT_FALSE(t.s.newData);
  }
}

// Three runs for the same date, the later two starting from a copy of the file the run before
// left. The first adds 01-19 after 01-18, so the previous price is 21. The second finds 01-19
// filled and reports the 25 it overwrites. The third brings a holiday, which must not displace the
// 26.
TEST_F(UpdateFilesTest, TheSameDateTwiceShowsTheFirstCloseAsPrevious) {
  put("DAB.QKP", datedRing(dayOf89(1, 17), 1, {20, 21}));
  update(false, {rowOf("AB", 7, 26, 24, 25)}, "011989\r\r");
  ASSERT_EQ(latestOf(onDisk("DAB.QKP")).close, 25);
  EXPECT_EQ(s.rows[0].previous, 21) << "the close before the update date";

  UpdateRun second;
  second.f.machine.writeFile("DAB.QKP", f.machine.readFile("DAB.QKP"));
  second.update(false, {rowOf("AB", 8, 27, 25, 26)}, "011989\r\r");
  const PriceHistory after = second.onDisk("DAB.QKP");
  EXPECT_EQ(latestOf(after).close, 26) << "a price overwrites the slot";
  EXPECT_EQ(latestOf(after).date, dayOf89(1, 19));
  EXPECT_EQ(second.s.rows[0].previous, 25);
  EXPECT_EQ(second.f.screen().text(5, 47, 10), "    25.000") << "the previous price reprinted";

  UpdateRun holiday;
  holiday.f.machine.writeFile("DAB.QKP", second.f.machine.readFile("DAB.QKP"));
  holiday.update(false, {rowOf("AB", 0, 0, 0, -1)}, "011989\r\r");
  EXPECT_EQ(holiday.f.machine.readFile("DAB.QKP"), second.f.machine.readFile("DAB.QKP"))
      << "a holiday leaves a slot with a price alone";
}

TEST_F(UpdateFilesTest, AnEarlierDateFillsOnlyASlotWithoutPrice) {
  struct Case {
    const char* what;
    float earlierClose;  // of the slot of 01-17-89
    bool written;
  };
  const Case cases[] = {
      {"a placeholder takes the prices", 0, true},
      {"a holiday takes them", -1, true},
      {"a price stays", 19, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateRun t;
    // 01-13 to 01-19; the slot of 01-17 (the third) as the case has it.
    PriceHistory before = datedRing(dayOf89(1, 13), 1, {20, 21, 22, 23, 24}, {2, 0, 0});
    // The close alone is changed; the date, volume, high and low stay the same in the three cases.
    // It is therefore the close that decides whether a slot counts as priced: 0 and -1 can be
    // filled, a price above zero can't.
    before.slots[2].close = c.earlierClose;
    t.put("DAB.QKP", before);
    t.update(false, {rowOf("AB", 7, 31, 29, 30)}, "011789\r\r");
    const PriceHistory after = t.onDisk("DAB.QKP");
    if (c.written) {
      EXPECT_EQ(after.slots[2].close, 30);
      // The first average spans two slots, so the new price enters two of them: 01-17 gets (30 +
      // 21) / 2 = 25.5 and 01-18 gets (30 + 23) / 2 = 26.5.
      EXPECT_EQ(after.slots[2].firstAverage, (30.0f + 21.0f) / 2) << "averages recomputed";
      EXPECT_EQ(after.slots[3].firstAverage, (30.0f + 23.0f) / 2) << "also those after it";
    } else {
      EXPECT_EQ(after, before);
    }
    EXPECT_EQ(latestOf(after).date, dayOf89(1, 19)) << "no slot added";
  }
}

// Row 25 after U: the histories written, and the rows whose slot of the date kept its price.
TEST_F(UpdateFilesTest, RowTwentyFiveCountsTheHistoriesUpdatedAndThoseThatKeptTheirPrice) {
  // The update date is 01-19. `open` ends the day before and gets a slot added, `priced` has its
  // latest slot on that date, and `later` has the date one slot back.
  const PriceHistory open = datedRing(dayOf89(1, 17), 1, {20, 21});       // up to 01-18
  const PriceHistory priced = datedRing(dayOf89(1, 18), 1, {20, 21});     // 01-19 has a price
  const PriceHistory later = datedRing(dayOf89(1, 18), 1, {20, 21, 22});  // on to 01-20
  struct Case {
    const char* what;
    PriceHistory third;
    float thirdPrice;
    const char* expected;
  };
  const Case cases[] = {
      {"all three written", open, 30, "3 histories updated."},
      {"a holiday meets a price", priced, -1, "2 histories updated. 1 kept their price."},
      {"a typed price meets an older slot with a price", later, 30, "2 histories updated. 1 kept their price."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateRun t;
    t.put("DAB.QKP", open);
    t.put("DCD.QKP", open);
    t.put("DEF.QKP", c.third);
    // AB and CD are written in each case, so the count depends on EF alone. A history that keeps
    // its price doesn't stop the loop, and the flag is cleared in that case too.
    t.update(false, {rowOf("AB", 7, 31, 29, 30), rowOf("CD", 7, 31, 29, 30), rowOf("EF", 7, 31, 29, c.thirdPrice)},
             "011989\r\r");
    ASSERT_TRUE(t.returned);
    EXPECT_EQ(t.f.rowAt(t.f.screen(), 25), c.expected);
    EXPECT_EQ(t.f.screen().cell(25, 1).colourNumber(), 31) << "in the message line's colour";
    EXPECT_EQ(t.f.machine.console.beeps(), 1) << "only the warning's beep";
    EXPECT_FALSE(t.s.newData);
  }
}

TEST_F(UpdateFilesTest, AMissingHistoryStopsTheLoopAndKeepsTheFlag) {
  const PriceHistory ring = datedRing(dayOf89(1, 16), 1, {20, 21});
  for (const char* name : {"DS1.QKP", "DS3.QKP", "DS5.QKP"}) put(name, ring);
  std::vector<PriceRow> rows;
  // S2, S4 and S6 to S16 have no file. S2 causes no stop because its current price is set to 0
  // below, which leaves S4 as the first row whose file is looked for in vain.
  for (int i = 1; i <= 16; ++i) rows.push_back(rowOf("S" + std::to_string(i), 0, 0, 0, -1));
  rows[1].current = 0;  // nothing entered: passed over, its file never looked for
  update(false, rows, "011889\r\r");
  ASSERT_TRUE(returned);
  for (const char* name : {"DS1.QKP", "DS3.QKP"}) EXPECT_EQ(latestOf(onDisk(name)).close, -1) << name;
  EXPECT_EQ(onDisk("DS5.QKP"), ring) << "the loop ended at S4";
  EXPECT_TRUE(s.newData);
  // Rows count from 1. The selector is left on the row that stopped the loop, which tells the user
  // whose history is concerned.
  EXPECT_EQ(s.window.selected, 4);

  UpdateRun low;
  // With files for S1 to S13 the stop comes at S14, below the rows shown at first, so the window
  // must scroll to make the selected row visible.
  for (int i = 1; i <= 13; ++i) low.put("DS" + std::to_string(i) + ".QKP", ring);
  low.update(false, rows, "011889\r\r");
  EXPECT_EQ(low.s.window.selected, 14);
  ASSERT_LE(low.s.window.top, 14) << "the window moved to show the row";
  ASSERT_GE(low.s.window.bottom, 14);
  EXPECT_EQ(low.f.rowAt(low.f.screen(), 25), "Price history missing from data disk.");
  // Table row n stands on screen row kTableFirstRow + n - top, so the ticker is looked up relative
  // to wherever the window ended.
  EXPECT_EQ(low.f.screen().text(update::kTableFirstRow + 14 - low.s.window.top, 1, 4), " S14");
}

// A damaged history stops the loop as a missing one does, with its own message and the selector
// block on its row; the files before it are written, the damaged one is left as it was.
TEST(UpdateFilesDamaged, ADamagedHistoryStopsTheLoopAndIsLeftAsItWas) {
  const PriceHistory ring = datedRing(dayOf89(1, 16), 1, {20, 21});
  const std::string good = historyBytes(datedRing(dayOf89(1, 2), 1, std::vector<float>(100, 30)));
  std::vector<PriceRow> rows;
  for (int i = 1; i <= 3; ++i) rows.push_back(rowOf("S" + std::to_string(i), 0, 0, 0, -1));
  for (const testing::DamagedHistory& d : testing::damagedHistories(good)) {
    SCOPED_TRACE(d.what);
    UpdateRun run;
    run.put("DS1.QKP", ring);
    run.f.machine.writeFile("DS2.QKP", d.bytes);
    run.put("DS3.QKP", ring);
    run.update(false, rows, "011889\r\r");
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(latestOf(run.onDisk("DS1.QKP")).close, -1);
    // Compared as raw bytes, because the contents of a damaged file need not decode into a
    // history.
    EXPECT_TRUE(testing::sameFile(run.f.machine.readFile("DS2.QKP"), d.bytes));
    EXPECT_EQ(run.onDisk("DS3.QKP"), ring) << "the loop ended at S2";
    EXPECT_EQ(run.f.rowAt(run.f.screen(), 25), "Price history file is damaged!");
    EXPECT_EQ(run.s.window.selected, 2);
    EXPECT_TRUE(run.s.newData);
  }
}

TEST_F(UpdateFilesTest, AHistoryOfMoreSlotsThanTheRingHoldsIsPassedOver) {
  PriceHistory big = datedRing(dayOf89(1, 17), 1, std::vector<float>(319, 20.0f));
  // The encoder is given 319 slots; the 320th is appended by hand as 32 zero bytes, the size of
  // one slot on disk.
  std::string bytes = historyBytes(big) + std::string(32, '\0');
  // The 16-bit numbers at bytes 6 and 8 both become 64 + 1 * 256 = 320, in step with the appended
  // slot.
  bytes[6] = bytes[8] = 64;  // 320 slots, little-endian
  bytes[7] = bytes[9] = 1;
  f.machine.writeFile("DBIG.QKP", bytes);
  put("DS2.QKP", datedRing(dayOf89(1, 16), 1, {20, 21}));
  update(false, {rowOf("BIG", 0, 0, 0, -1), rowOf("S2", 0, 0, 0, -1)}, "011889\r\r");
  // A ring that is too long is skipped, unlike a missing or damaged history, which stops the loop.
  // S2 is still written and the flag is cleared although BIG was left alone.
  EXPECT_EQ(f.machine.readFile("DBIG.QKP"), bytes);
  EXPECT_EQ(latestOf(onDisk("DS2.QKP")).date, dayOf89(1, 18));
  EXPECT_FALSE(s.newData);
}

// Disk problems on the way: a retry goes on with the loop, giving up ends it with the files
// before written and the new-data flag kept.
TEST_F(UpdateFilesTest, DiskProblemsRetryOrEndTheLoop) {
  struct Case {
    const char* what;
    Fault fault;
    const char* keys;  // at the prompts after the fault
    // Stands for S3 and the flag as well: when the trouble at S2 is overcome, S3 is written and
    // the flag cleared; when it is given up, neither happens.
    bool s2Written;
  };
  // Enter tries the failed operation again. Esc at the read ends the loop at once, while at a
  // write or when files are put in place it has to be confirmed, hence the y after it.
  const Case cases[] = {
      // One open a row, the history written back through it: S1, then S2.
      {"drive not ready at the read, Enter", {FileOperation::kOpenRandom, 71, 2, false, "DS2"}, "\r", true},
      {"drive not ready at the read, Esc", {FileOperation::kOpenRandom, 71, 1, true, "DS2"}, "\x1b", false},
      {"write protected, given up", {FileOperation::kCommit, 70, 1, true, "DS2"}, "\x1by", false},
      {"disk full writing S2, Enter", {FileOperation::kCommit, 61, 2, false, "DS2"}, "\r", true},
      // The data folder gone or another in its place since the read: the write trap as well.
      {"folder gone writing S2, Enter", {FileOperation::kCommit, 76, 2, false, "DS2"}, "\r", true},
      {"folder gone writing S2, given up", {FileOperation::kCommit, 76, 1, true, "DS2"}, "\x1by", false},
      {"another folder putting S2 in place, given up", {FileOperation::kCommitHeld, 34, 2, true, "DS2"}, "\x1by", false},
      // The files are put in place together after the loop: S1, S2, S3 in turn.
      {"drive not ready putting S2 in place, Enter", {FileOperation::kCommitHeld, 71, 2, false, "DS2"}, "\r", true},
      {"drive not ready putting S2 in place, given up", {FileOperation::kCommitHeld, 71, 2, true, "DS2"}, "\x1by", false},
  };
  const PriceHistory ring = datedRing(dayOf89(1, 16), 1, {20, 21});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateRun t;
    for (const char* name : {"DS1.QKP", "DS2.QKP", "DS3.QKP"}) t.put(name, ring);
    t.f.machine.faults.add(c.fault);
    std::vector<PriceRow> rows;
    for (const char* ticker : {"S1", "S2", "S3"}) rows.push_back(rowOf(ticker, 0, 0, 0, -1));
    t.update(false, rows, std::string("011889\r\r") + c.keys);
    ASSERT_TRUE(t.returned);
    // Makes sure the fault was met. If it were not, the retry cases would pass without having
    // tested a retry.
    EXPECT_GT(t.f.machine.faults.fired(), 0);
    // S1 comes before the trouble, so its holiday has to reach the disk even when the user gives
    // up at S2.
    EXPECT_EQ(latestOf(t.onDisk("DS1.QKP")).close, -1);
    EXPECT_EQ(t.onDisk("DS2.QKP") != ring, c.s2Written);
    EXPECT_EQ(t.onDisk("DS3.QKP") != ring, c.s2Written) << "the loop went on or ended";
    EXPECT_EQ(t.s.newData, !c.s2Written);
    EXPECT_EQ(t.f.rowAt(t.f.screen(), 25), c.s2Written ? "3 histories updated." : "")
        << "no missing-file message, and a count only when every row was handled";
  }
}

// The terminal goes away at a prompt of the loop or of putting the files in place: the files
// written before the prompt are put in place all the same, the others stay as they were.
TEST_F(UpdateFilesTest, AHangUpAtAPromptKeepsTheFilesWrittenBeforeIt) {
  // The first fault strikes at the writing of S2, before S3 is begun. The second strikes when S2
  // is put in place, after the loop has written the three files.
  const Fault faults[] = {{FileOperation::kCommit, 70, 1, true, "DS2"},
                          {FileOperation::kCommitHeld, 71, 2, true, "DS2"}};
  const PriceHistory ring = datedRing(dayOf89(1, 16), 1, {20, 21});
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.operation == FileOperation::kCommit ? "at the write" : "at the commit");
    UpdateRun t;
    for (const char* name : {"DS1.QKP", "DS2.QKP", "DS3.QKP"}) t.put(name, ring);
    t.f.machine.faults.add(fault);
    std::vector<PriceRow> rows;
    for (const char* ticker : {"S1", "S2", "S3"}) rows.push_back(rowOf(ticker, 0, 0, 0, -1));
    // No keys are left for the prompt that the fault raises. The fake terminal then ends the
    // program, which is why run() reports that it didn't return.
    t.update(false, rows, "011889\r\r");
    ASSERT_FALSE(t.returned);
    EXPECT_EQ(latestOf(t.onDisk("DS1.QKP")).close, -1);
    EXPECT_EQ(t.onDisk("DS2.QKP"), ring);
    EXPECT_EQ(t.onDisk("DS3.QKP"), ring);
    EXPECT_TRUE(t.s.newData);
    // The new contents wait in a temporary file until they are put in place. After the second
    // fault those of S3 were ready, and they must be removed rather than left beside the old
    // history.
    EXPECT_EQ(t.f.machine.fileExists(".DS3.QKP.tmp"), false);
  }
}

// U over three histories with the power cut before each step of their writes in turn: after
// every cut each file is old or new, whole; the new-data flag is cleared only by a U whose
// files all survive the cut.
TEST(UpdatePowerCut, EachHistoryIsOldOrNewAfterACutAtAnyStep) {
  const PriceHistory ring = datedRing(dayOf89(1, 16), 1, {20, 21});
  const std::string oldBytes = historyBytes(ring);
  const std::vector<std::string> names = {"DS1.QKP", "DS2.QKP", "DS3.QKP"};
  // Prices and volumes differ from row to row, so a file that received the contents meant for
  // another would not match its expected bytes.
  const std::vector<PriceRow> rows = {rowOf("S1", 100, 21, 19, 20.5F), rowOf("S2", 200, 31, 29, 30.5F),
                                      rowOf("S3", 300, 41, 39, 40.5F)};
  std::vector<std::string> newBytes;
  {
    // A run without a cut supplies the new contents that the runs below are compared with.
    UpdateRun t;
    for (const std::string& name : names) t.put(name, ring);
    t.update(false, rows, "011889\r\r");
    ASSERT_FALSE(t.s.newData);
    for (const std::string& name : names) newBytes.push_back(t.f.machine.readFile(name));
  }
  // An update of n steps is cut in rounds 1 to n and completes in round n + 1, where the test
  // returns. The upper bound ends the test if no round completes.
  for (int step = 1; step < 100; ++step) {
    SCOPED_TRACE(::testing::Message() << "power cut before step " << step);
    UpdateRun t;
    for (const std::string& name : names) t.put(name, ring);
    // Set after the old files are on the disk, so that the steps counted are those of the update
    // and not of the preparation.
    t.f.machine.powerCut.record(step);
    t.update(false, rows, "011889\r\r");
    const bool completed = !t.f.machine.powerCut.powerIsCut();
    // The power is cut after a completed update too. A file whose contents were written but not
    // yet durable would then fall back to the old ones and fail the check.
    if (completed) t.f.machine.powerCut.cutPower();
    t.f.machine.powerCut.stop();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string after = t.f.machine.readFile(names[i]);
      if (completed) {
        EXPECT_EQ(after, newBytes[i]) << names[i] << ": a completed U did not survive the cut";
      } else {
        EXPECT_TRUE(after == oldBytes || after == newBytes[i]) << names[i] << " is neither old nor new";
      }
    }
    EXPECT_EQ(t.s.newData, !completed) << "the flag goes once the files are durable, and only then";
    // Stops at the first step that fails, as the following steps would mostly repeat the same
    // failure.
    if (::testing::Test::HasFailure()) return;
    if (completed) {
      // Completing in round 13 or later means at least 12 steps were cut before. Without this
      // check, an update whose steps were not counted would complete in round 1 and prove nothing.
      EXPECT_GT(step, 3 * 4) << "each file's write has at least four steps";
      return;
    }
  }
  ADD_FAILURE() << "U never completed";
}

TEST_F(UpdateFilesTest, EscAtThePromptWritesNothing) {
  const PriceHistory ring = datedRing(dayOf89(1, 16), 1, {20, 21});
  put("DS1.QKP", ring);
  // Enter by itself takes the system date, so the warning is already on wait 1. Esc there ends the
  // run before a history is touched.
  update(false, {rowOf("S1", 0, 0, 0, -1)}, "\r\x1b");
  EXPECT_EQ(rowAt(1, 19), "WARNING: Updating of the price history files is about to begin.");
  EXPECT_EQ(rowAt(1, 20), "There will be a lot of disk activity - please do not interrupt.");
  EXPECT_EQ(onDisk("DS1.QKP"), ring);
  EXPECT_TRUE(s.newData);
}

TEST_F(UpdateFilesTest, AnImportFromADriveAsksForTheDataDiskette) {
  // Set by hand in place of an import, which leaves the file name in this same field. The import
  // drive A: differs from the data drive B:, so the diskette may have to be changed before the
  // update.
  s.importFileName = "A:PRICES.TXT";
  update(false, {rowOf("S1", 0, 0, 0, -1)}, "\r\x1b", {1989, 1, 20}, "B:");
  ASSERT_GE(f.machine.console.waits().size(), 2u);
  EXPECT_NE(rowAt(1, 23), "") << "the insert-diskette instruction for the data drive";
  EXPECT_EQ(rowAt(1, 24), "Press Enter to continue, or Esc to cancel.");
}

// The whole program: a daily run without any input writes a holiday into every daily history
// that holds no price for today yet, and the exit then needs no warning.
TEST(PriceUpdateRun, UWithoutInputWritesHolidays) {
  testing::UpdateMachine m;
  m.f.machine.clock.set({1989, 1, 20});
  // The negative period makes S1 and S2 daily, the 52 makes WK weekly. WK has no history on the
  // disk, so a daily run that took it up would stop there and keep the flag.
  std::vector<IndexRecord> entries = testing::UpdateMachine::numbered(2, -40);
  entries.push_back(testing::security("WEEKLY ONE", "WK", 52));
  m.writeIndex(entries);
  const PriceHistory ring = datedRing(dayOf89(1, 18), 1, {20, 21});
  m.f.machine.writeFile("DS1.QKP", historyBytes(ring));
  m.f.machine.writeFile("DS2.QKP", historyBytes(datedRing(dayOf89(1, 19), 1, {20, 21})));
  // U, Enter for today's date, Enter for the warning, x to leave. These four keys give waits 0 to
  // 3, and wait 3 is the screen on which x is pressed.
  m.keys().type("u").type("\r").type("\r").type("x");
  m.run('D');
  EXPECT_EQ(m.f.machine.programs.started(), "QKMMENU2") << "X left at once: the flag was cleared";
  const PriceHistory s1 = decodedHistory(m.f.machine.readFile("DS1.QKP"));
  EXPECT_EQ(latestOf(s1).close, -1);
  EXPECT_EQ(latestOf(s1).date, dayOf89(1, 20));
  EXPECT_EQ(latestOf(decodedHistory(m.f.machine.readFile("DS2.QKP"))).close, 21) << "today's price kept";
  ASSERT_EQ(m.keys().waits().size(), 4u);
  EXPECT_EQ(m.f.rowAt(m.keys().waits()[3], 25), "1 histories updated. 1 kept their price.")
      << "on screen at the prompt after U";
}

TEST(PriceUpdateRun, UWithoutNewDataOnlySaysSo) {
  testing::UpdateMachine m;
  // A weekly table starts with prices of 0, not with holidays as a daily one does. U therefore has
  // nothing to write and answers before it asks for a date.
  m.writeIndex(testing::UpdateMachine::numbered(1, 52));
  m.keys().type("U");
  m.run('W');
  ASSERT_GE(m.keys().waits().size(), 2u);
  EXPECT_EQ(m.row(25), "No new data is available for update.");
  EXPECT_EQ(m.row(19), m.f.rowAt(m.keys().waits()[0], 19)) << "the command area as it was";
  EXPECT_EQ(m.row(24), "Press appropriate key for required function:");
}

}  // namespace
}  // namespace qk
