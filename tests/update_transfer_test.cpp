/*
 * Runs the whole price update program on the fake machine and checks the command that fills empty
 * weekly slots from daily price files. A test puts the index, the price files and a key script in
 * place first and then calls run, because the program plays through the script in one go. Results
 * are read back from the last screen and from the files on the fake disk. The expected prices come
 * from the two weeks of daily closes and the four-Friday weekly ring below.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/damaged_histories.h"
#include "tests/data_file_fixture.h"
#include "tests/update_history_fixture.h"
#include "tests/update_test_fixture.h"

namespace qk {
namespace {

using testing::datedRing;
using testing::dayOf89;
using testing::decodedHistory;
using testing::historyBytes;

// Two full weeks of daily closes, Monday 01-09-89 to Friday 01-20-89.
const std::vector<float> kTwoWeeks = {10, 12, 11, 13, 14, 20, 22, 21, 19, 18};

// Fridays 12-30-88 to 01-20-89: two with prices, the two weeks of the daily file without.
PriceHistory emptyWeeks() { return datedRing(dayNumberOf(68, 12, 30), 7, {30, 31, 0, 0}, {2, 0, 0}); }

class TransferTest : public testing::UpdateTest {
 protected:
  // A Monday, three days after the last daily close on Friday 01-20-89, so both weeks are over by
  // the program's clock.
  void SetUp() override { f.machine.clock.set({1989, 1, 23}); }
  void putDaily(const std::string& ticker) {
    f.machine.writeFile("D" + ticker + ".QKP", historyBytes(datedRing(dayOf89(1, 9), 1, kTwoWeeks)));
  }
  void putWeekly(const std::string& ticker, const PriceHistory& history = emptyWeeks()) {
    f.machine.writeFile("W" + ticker + ".QKP", historyBytes(history));
  }
  // Decodes the file on the fake disk, so a check sees what the program really wrote.
  PriceHistory weekly(const std::string& ticker) { return decodedHistory(f.machine.readFile("W" + ticker + ".QKP")); }
};

TEST_F(TransferTest, AllSecuritiesGetTheirWeeksFilled) {
  writeIndex(numbered(3, 52));
  for (const char* ticker : {"S1", "S3"}) {
    putDaily(ticker);
    putWeekly(ticker);
  }
  putWeekly("S2");  // no daily file: passed over
  // T starts the transfer, Y takes all securities and Enter accepts the warning that Y brings up.
  keys().type("t").type("y").type("\r");
  run('W');
  for (const char* ticker : {"S1", "S3"}) {
    SCOPED_TRACE(ticker);
    const PriceHistory after = weekly(ticker);
    ASSERT_EQ(after.slots.size(), 4u);
    // The ring starts on 12-30-88 and steps by a week, so index 2 is Friday 01-13-89 and index 3
    // is 01-20-89.
    const HistorySlot& first = after.slots[2];
    EXPECT_EQ(first.date, dayOf89(1, 13));
    // The first week's closes add up to 10 + 12 + 11 + 13 + 14 = 60, so the volume is 600. The
    // high of 15 is one above the best close, the low of 9 one below the worst.
    EXPECT_EQ(first.volume, 600) << "ten times the five closes";
    EXPECT_EQ(first.high, 15);
    EXPECT_EQ(first.low, 9);
    EXPECT_EQ(first.close, 14);
    // The average spans two weeks: the stored close 31 and the new close 14 give 22.5. The next
    // week averages the new 14 with 18 and gives 16, which needs the earlier week filled first.
    EXPECT_EQ(first.firstAverage, (31.0f + 14.0f) / 2) << "averages recomputed";
    const HistorySlot& second = after.slots[3];
    EXPECT_EQ(second.volume, 1000);
    EXPECT_EQ(second.high, 23);
    EXPECT_EQ(second.low, 17);
    EXPECT_EQ(second.close, 18);
    EXPECT_EQ(second.firstAverage, (14.0f + 18.0f) / 2);
    const HistorySlot& kept = after.slots[1];
    const PriceHistory original = emptyWeeks();
    const HistorySlot& was = original.slots[1];
    // The averages are left out of this comparison because the run recomputes them.
    EXPECT_EQ((std::vector<float>{kept.date, kept.volume, kept.high, kept.low, kept.close}),
              (std::vector<float>{was.date, was.volume, was.high, was.low, was.close}))
        << "weeks with prices keep them";
  }
  EXPECT_EQ(weekly("S2"), emptyWeeks());
  EXPECT_EQ(row(25), "4 weeks filled.") << "two weeks in each of two files; a missing daily file adds no message";
  EXPECT_EQ(row(24), "Press appropriate key for required function:");
}

TEST_F(TransferTest, TheSelectedSecurityOnly) {
  writeIndex(numbered(2, 52));
  for (const char* ticker : {"S1", "S2"}) {
    putDaily(ticker);
    putWeekly(ticker);
  }
  // Down moves the selection from S1 to S2. N goes ahead without the warning, so no Enter is
  // scripted.
  keys().pressExtended(scan::kDown).type("T").type("N");
  run('W');
  // S1 has a daily file too, so only the selection can have kept its weeks empty.
  EXPECT_EQ(weekly("S1"), emptyWeeks());
  EXPECT_EQ(weekly("S2").slots[3].close, 18);
  EXPECT_EQ(row(25), "2 weeks filled.");
}

TEST_F(TransferTest, NWithoutADailyFileWritesNothing) {
  writeIndex(numbered(1, 52));
  putWeekly("S1");
  // The raw bytes are kept, so a rewrite that changed anything in the file would show.
  const std::string before = f.machine.readFile("WS1.QKP");
  keys().type("t").type("n");
  run('W');
  EXPECT_EQ(f.machine.readFile("WS1.QKP"), before);
  EXPECT_EQ(row(25), "0 weeks filled.");
}

// A damaged daily or weekly file passes the security over as a missing one does, but with its
// message; neither file is written.
TEST(TransferDamaged, ADamagedDailyOrWeeklyFileIsPassedOverWithItsMessage) {
  const std::string good = historyBytes(datedRing(dayOf89(1, 9), 1, std::vector<float>(100, 30)));
  for (const bool dailyDamaged : {true, false}) {
    for (const testing::DamagedHistory& d : testing::damagedHistories(good)) {
      SCOPED_TRACE(d.what + (dailyDamaged ? " in the daily file" : " in the weekly file"));
      // Each case gets a machine of its own, so no file, key or screen carries over from the case
      // before.
      testing::UpdateMachine m;
      m.f.machine.clock.set({1989, 1, 23});
      m.writeIndex(m.numbered(1, 52));
      // Only one of the two files is damaged at a time; the other is one that the transfer could
      // otherwise use.
      const std::string daily = dailyDamaged ? d.bytes : historyBytes(datedRing(dayOf89(1, 9), 1, kTwoWeeks));
      const std::string weekly = dailyDamaged ? historyBytes(emptyWeeks()) : d.bytes;
      m.f.machine.writeFile("DS1.QKP", daily);
      m.f.machine.writeFile("WS1.QKP", weekly);
      m.keys().type("t").type("n");
      m.run('W');
      EXPECT_TRUE(testing::sameFile(m.f.machine.readFile("DS1.QKP"), daily));
      EXPECT_TRUE(testing::sameFile(m.f.machine.readFile("WS1.QKP"), weekly));
      EXPECT_EQ(m.row(25), "Price history file is damaged!");
    }
  }
}

TEST_F(TransferTest, TheQuestionItsHelpAndEsc) {
  writeIndex(numbered(1, 52));
  putDaily("S1");
  putWeekly("S1");
  f.machine.writeFile("QKDTOWK2.HLP", "WEEKLY DATA FROM DAILY FILES\r\n");
  // Each key leads to one more wait: waits[1] follows T, waits[2] the wrong key Q, waits[3] H,
  // waits[4] Esc from the help, waits[5] Y, waits[6] Esc at the warning and waits[7] the second T.
  keys().type("t").type("q").type("h").type("\x1b").type("y").type("\x1b").type("t").type("\x1b");
  run('W');
  const auto& waits = keys().waits();
  ASSERT_GE(waits.size(), 8u);
  const TextScreen& question = waits[1];
  EXPECT_EQ(f.rowAt(question, 19), "Do you want to update ALL stocks which have weekly data (Y=Yes, N=No)?");
  EXPECT_EQ(f.rowAt(question, 20), "Reply N to update only the selected stock, or Y to update all of them.");
  EXPECT_EQ(f.rowAt(question, 21), "Or press H (for HELP) to get more information, or press Esc to cancel.");
  // These cells hold the N, the Y, the H and the first letter of Esc. They must stand out from the
  // plain text at row 19, column 1.
  for (const auto& [r, c] : {std::pair{20, 7}, {20, 47}, {21, 10}, {21, 57}}) {
    EXPECT_NE(question.cell(r, c).attribute, question.cell(19, 1).attribute) << r << "," << c;
  }
  EXPECT_EQ(f.rowAt(waits[2], 25), "Wrong key pressed, try again.");
  EXPECT_EQ(f.rowAt(waits[3], 1), "WEEKLY DATA FROM DAILY FILES") << "the help screen";
  EXPECT_EQ(f.rowAt(waits[4], 1).substr(0, 9), "TRANSLATE") << "the screen redrawn";
  EXPECT_EQ(f.rowAt(waits[4], 19), f.rowAt(question, 19)) << "and the question asked again";
  EXPECT_EQ(f.rowAt(waits[5], 22), "WARNING: Updating of the price history files is about to begin.");
  EXPECT_EQ(f.rowAt(waits[5], 23), "There will be a lot of disk activity - please do not interrupt.");
  EXPECT_EQ(f.rowAt(waits[5], 24), "Press Enter to continue, or Esc to cancel.");
  EXPECT_EQ(f.rowAt(waits[6], 24), "Press appropriate key for required function:");
  EXPECT_EQ(f.rowAt(waits[6], 25), "") << "Esc at the warning: no count";
  EXPECT_EQ(f.rowAt(waits[7], 19).substr(0, 10), "Do you wan");
  EXPECT_EQ(row(24), "Press appropriate key for required function:") << "Esc at the question";
  EXPECT_EQ(weekly("S1"), emptyWeeks()) << "nothing was written";
}

TEST_F(TransferTest, ADailyRunHasNoTransfer) {
  // The negative history size makes this a daily security, matching the letter D of the run.
  writeIndex(numbered(1, -40));
  keys().type("t");
  run('D');
  ASSERT_GE(keys().waits().size(), 2u);
  EXPECT_EQ(row(25), "Wrong key pressed, try again.");
  EXPECT_EQ(row(24), "Press appropriate key for required function:");
}

}  // namespace
}  // namespace qk
