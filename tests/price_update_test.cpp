/*
 * Runs the price update program on a scripted machine and checks its screens, the program it
 * starts next and the letter it leaves on disk. A test writes the index, queues the keys and only
 * then calls run() with the start letter, because the whole session plays inside that call. The
 * screens are looked at afterwards: waits()[n] is the screen as it stood when the program asked
 * for a key after n keys had been taken.
 */
#include <gtest/gtest.h>

#include "tests/update_test_fixture.h"

namespace qk {
namespace {

using testing::UpdateTest;

TEST_F(UpdateTest, ADailyRunListsTheDailySecuritiesAsHolidays) {
  // The history size tells the kinds apart: -40 is listed by a daily run, 52 by a weekly one, and
  // 0 by neither here.
  std::vector<IndexRecord> entries = numbered(2, -40);
  entries.push_back(testing::security("WEEKLY ONE", "WK", 52));
  entries.push_back(testing::security("NO HISTORY", "NH", 0));
  writeIndex(entries);
  run('D');
  ASSERT_FALSE(keys().waits().empty());
  EXPECT_EQ(row(1), "TRANSLATE CURRENT VOLUME/PRICES FOR SECURITIES TRACKED  DAILY ---- RELEASE 2.54");
  EXPECT_EQ(row(2), " TICKER    SALES   HIGH OR    LOW OR   CURRENT   PREVIOUS    AMOUNT OF  PERCENT");
  EXPECT_EQ(row(5), " S1      holiday");
  EXPECT_EQ(row(6), " S2      holiday");
  // The weekly security and the one without history are passed over, so the list ends after two
  // rows.
  EXPECT_EQ(row(7), "");
  EXPECT_EQ(row(19), "The  Home End PgUp PgDn  \x18 \x19  keys are used to browse, or to select a security.");
  EXPECT_EQ(row(20).substr(0, 10), "I=Import c");
  EXPECT_EQ(row(22).substr(0, 41), "U=Update all price history files on disk ");
  EXPECT_EQ(row(24), "Press appropriate key for required function:");
  EXPECT_EQ(last().cell(5, 2).attribute, makeAttribute(0, 7)) << "the selected ticker in the block colours";
}

TEST_F(UpdateTest, AWeeklyRunOffersTheTransfer) {
  writeIndex(numbered(1, 52));
  run('W');
  EXPECT_EQ(row(1), "TRANSLATE CURRENT VOLUME/PRICES FOR SECURITIES TRACKED WEEKLY ---- RELEASE 2.54");
  // A weekly run starts its rows with a volume of 0, where a daily run starts them as holidays.
  EXPECT_EQ(row(5), " S1            0");
  EXPECT_EQ(row(20).substr(0, 10), "T=Transfer");
  EXPECT_EQ(row(23).substr(0, 8), "U=Update");
}

TEST_F(UpdateTest, ThirtySecuritiesPageAndEnd) {
  writeIndex(numbered(30, -40));
  keys().pressExtended(scan::kPageDown).pressExtended(scan::kEnd).pressExtended(scan::kDown);
  keys().pressExtended(scan::kHome).pressExtended(scan::kUp);
  run('D');
  const auto& waits = keys().waits();
  ASSERT_GE(waits.size(), 6u);
  // The list has 13 rows, 5 to 17. Page Down keeps one security in view: S13 moves from the bottom
  // to the top, S25 comes last and the selector stands on it.
  EXPECT_EQ(waits[1].text(5, 2, 3), "S13");
  EXPECT_EQ(waits[1].text(17, 2, 3), "S25");
  EXPECT_EQ(waits[1].cell(17, 2).attribute, makeAttribute(0, 7));
  // End fills the last page instead of starting it at S30: 30 - 13 + 1 = 18.
  EXPECT_EQ(waits[2].text(5, 2, 3), "S18");
  EXPECT_EQ(waits[2].text(17, 2, 3), "S30");
  // Down on the last security moves nothing and only puts a message on row 25; Up on the first
  // does the same below.
  EXPECT_EQ(f.rowAt(waits[3], 25), "Selector block is at end of data.");
  EXPECT_EQ(waits[4].text(5, 2, 3), "S1 ");
  EXPECT_EQ(f.rowAt(waits[5], 25), "Selector block is at beginning of data.");
}

TEST(PriceUpdateStart, WaysBackToTheMasterMenu) {
  // Each case runs on a machine of its own and must end by starting `program` with `handedOver` as
  // the letter on disk.
  struct Case {
    const char* what;
    std::vector<IndexRecord> entries;
    char letter;
    std::string keys;
    const char* program;
    char handedOver;
    const char* message;  // on row 25 at the first key wait, if any
  };
  const Case cases[] = {
      {"no security of the kind", testing::UpdateMachine::numbered(3, 52), 'D', "\r", "QKMMENU2", 'M',
       "No stocks tracked daily were found."},
      {"another letter", testing::UpdateMachine::numbered(3, 52), 'A', "", "QKMMENU2", 'M', ""},
      {"a history import whose index has another stamp, given up", testing::UpdateMachine::numbered(1, -40), 'I',
       "\x1b", "QKMMENU2", 'M', "Wrong disk in drive, or missing file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::UpdateMachine m;
    m.writeIndex(c.entries);
    m.keys().type(c.keys);
    m.run(c.letter);
    EXPECT_EQ(m.f.machine.programs.started(), c.program);
    EXPECT_EQ(m.letterOnDisk(), c.handedOver);
    if (*c.message) {
      ASSERT_FALSE(m.keys().waits().empty());
      EXPECT_EQ(m.f.rowAt(m.keys().waits()[0], 25), c.message);
    }
  }
}

TEST_F(UpdateTest, ExitAsksFirstWhenTypedDataWouldBeLost) {
  writeIndex(numbered(2, -40));  // a daily run starts with new data: every row a holiday
  // The first x brings up the warning and n returns to the list; the second x asks again, and y
  // leaves.
  keys().type("x").type("n").type("x").type("y");
  run('D');
  const auto& waits = keys().waits();
  ASSERT_GE(waits.size(), 3u);
  EXPECT_EQ(f.rowAt(waits[1], 19), "WARNING: Any data that was imported or typed manually will be lost if you eXit!");
  EXPECT_EQ(f.rowAt(waits[1], 21), "         Do you still want to eXit to the Master Menu screen (Y=Yes, N=No)?");
  // After N the normal prompt is back, so the program goes on as before.
  EXPECT_EQ(f.rowAt(waits[2], 24), "Press appropriate key for required function:");
  EXPECT_EQ(f.machine.programs.started(), "QKMMENU2");
  EXPECT_EQ(letterOnDisk(), 'M');
}

}  // namespace
}  // namespace qk
