#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/data/picture.h"
#include "entry/list_line.h"
#include "tests/entry_test_fixture.h"

namespace qk {
namespace {

using testing::EntryTest;
using testing::atPosition;
using testing::entryHistory;

float& averageOf(HistorySlot& slot, std::size_t k) {
  if (k == 0) return slot.firstAverage;
  return k == 1 ? slot.middleAverage : slot.lastAverage;
}

// The averages every slot should carry, worked out slot by slot from scratch: the mean of the
// last `period` closes above 0, holidays skipped, an empty slot ending the search. Where fewer
// closes are found, the stored value stays when the search ran into the oldest slot and becomes
// 0 when it ran into an empty slot.
PriceHistory expectedAverages(PriceHistory history) {
  const int n = history.header.slotCount;
  for (int position = 1; position <= n; ++position) {
    HistorySlot& slot = atPosition(history, position);
    if (slot.close < 0) continue;
    for (std::size_t k = 0; k < 3; ++k) {
      const int period = history.header.averagePeriods[k];
      if (slot.close == 0) {
        averageOf(slot, k) = 0;
        continue;
      }
      if (period <= 0) continue;
      double sum = 0;
      int count = 0;
      bool brokenByEmpty = false;
      for (int back = position; back >= 1 && count < period; --back) {
        const float close = atPosition(history, back).close;
        if (close == 0) {
          brokenByEmpty = true;
          break;
        }
        if (close > 0) {
          sum += close;
          ++count;
        }
      }
      if (count == period) {
        averageOf(slot, k) = static_cast<float>(sum / period);
      } else if (brokenByEmpty) {
        averageOf(slot, k) = 0;
      }
    }
  }
  return history;
}

void expectAverages(const PriceHistory& actual, const PriceHistory& expected) {
  ASSERT_EQ(actual.slots.size(), expected.slots.size());
  for (std::size_t i = 0; i < actual.slots.size(); ++i) {
    SCOPED_TRACE("slot " + std::to_string(i + 1));
    // The sums are exact in double precision, so the means are the very singles of those sums.
    EXPECT_EQ(actual.slots[i].firstAverage, expected.slots[i].firstAverage);
    EXPECT_EQ(actual.slots[i].middleAverage, expected.slots[i].middleAverage);
    EXPECT_EQ(actual.slots[i].lastAverage, expected.slots[i].lastAverage);
  }
}

// Every slot carries `value` in its three averages: a stored value the computation keeps or
// replaces.
void storeAverages(PriceHistory& history, float value) {
  for (HistorySlot& slot : history.slots) slot.firstAverage = slot.middleAverage = slot.lastAverage = value;
}

TEST_F(EntryTest, AHolidayInsideTheWindowIsSkipped) {
  writeIndex({ibm()});
  PriceHistory history = entryHistory(20, 20);
  history.header.averagePeriods = {5, 0, 3};
  writeHistory(history);
  for (int i = 0; i < 5; ++i) keys().press(Key::extended(scan::kUp));
  keys().type("eyx");  // position 15 becomes a holiday
  run();
  PriceHistory holiday = history;
  HistorySlot& marked = atPosition(holiday, 15);
  marked = HistorySlot{marked.date, 0, 0, 0, -1, 0, 0, 0};
  PriceHistory onDisk = historyOnDisk();
  expectAverages(onDisk, expectedAverages(holiday));
  // Position 16 reaches one slot further back: closes 35, 33, 32, 31 and 30.
  EXPECT_FLOAT_EQ(atPosition(onDisk, 16).firstAverage, 32.2F);
  EXPECT_EQ(atPosition(onDisk, 15), marked);
  // The four oldest slots keep what they had (0 here): their windows are not full.
  EXPECT_EQ(atPosition(onDisk, 4).firstAverage, 0);
  // The screen shows the new averages from the holiday's line down.
  const TextScreen& shown = last();
  for (int position = 15; position <= 20; ++position) {
    const int row = 17 - (20 - position);
    EXPECT_EQ(shown.text(row, 55, 19),
              entry::cellText(atPosition(onDisk, position), entry::ListCell::kFirstAverage) +
                  entry::cellText(atPosition(onDisk, position), entry::ListCell::kLastAverage));
  }
}

TEST_F(EntryTest, AnEmptySlotBreaksTheRunAndClearsUnderFilledAverages) {
  writeIndex({ibm()});
  PriceHistory history = entryHistory(30, 30);
  history.header.averagePeriods = {5, 0, 3};
  storeAverages(history, 7);
  HistorySlot& empty = atPosition(history, 12);
  empty = HistorySlot{empty.date, 0, 0, 0, 0, 7, 7, 7};
  writeHistory(history);
  // A correction of the latest close (to the same value) computes every slot's averages.
  keys().press(Key::extended(scan::kLeft)).type("c49\rx");
  run();
  PriceHistory onDisk = historyOnDisk();
  expectAverages(onDisk, expectedAverages(history));
  // Before the empty slot the under-filled windows keep the stored value; after it they are
  // cleared until the window is full again.
  EXPECT_EQ(atPosition(onDisk, 4).firstAverage, 7);
  EXPECT_FLOAT_EQ(atPosition(onDisk, 5).firstAverage, 22);
  EXPECT_EQ(atPosition(onDisk, 12).middleAverage, 0);
  EXPECT_EQ(atPosition(onDisk, 16).firstAverage, 0);
  EXPECT_FLOAT_EQ(atPosition(onDisk, 15).lastAverage, 33);
  EXPECT_FLOAT_EQ(atPosition(onDisk, 17).firstAverage, 34);
  // A period of 0 leaves that average as it was.
  EXPECT_EQ(atPosition(onDisk, 20).middleAverage, 7);
}

TEST_F(EntryTest, UpdateAfterFewerDataSlotsThanThePeriodLeavesTheAverage0) {
  writeIndex({ibm()});
  PriceHistory history = entryHistory(20, 20);
  history.header.averagePeriods = {3, 0, 5};
  HistorySlot& empty = atPosition(history, 18);
  empty = HistorySlot{empty.date, 0, 0, 0, 0, 0, 0, 0};
  writeHistory(history);
  keys().type("un150\r41\r40\r40.5\rx");
  run();
  PriceHistory onDisk = historyOnDisk();
  const HistorySlot& added = atPosition(onDisk, 20);
  // The new slot and the two data slots since the empty one fill the period of 3, not that of 5.
  EXPECT_FLOAT_EQ(added.firstAverage, (40.5F + 39 + 38) / 3);
  EXPECT_EQ(added.lastAverage, 0);
}

TEST_F(EntryTest, UpdateOnAHistoryOfTheLargestClosesSavesTheTypedPrices) {
  // Closes just below the largest value a history holds (a magnitude of 1e9 or more is a damaged
  // file): the averages of the typed close with them are computed and saved, in double.
  constexpr float kLargest = 999999936.0F;  // the largest single below 1e9
  writeIndex({ibm()});
  PriceHistory history = entryHistory(20, 20);
  history.header.averagePeriods = {3, 0, 5};
  for (HistorySlot& slot : history.slots) slot.high = slot.low = slot.close = kLargest;
  writeHistory(history);
  keys().type("un150\r41\r40\r40.5\rx");
  run();
  EXPECT_EQ(letterOnDisk(), 'A') << "back to the stock select program, not ended by an error";
  PriceHistory onDisk = historyOnDisk();
  const HistorySlot& added = atPosition(onDisk, 20);
  EXPECT_EQ(added.close, 40.5F);
  EXPECT_EQ(added.firstAverage, static_cast<float>((40.5 + 2.0 * kLargest) / 3));
  EXPECT_EQ(added.lastAverage, static_cast<float>((40.5 + 4.0 * kLargest) / 5));
}

TEST_F(EntryTest, EnterWithAnUnchangedCloseComputesNothing) {
  writeIndex({ibm()});
  PriceHistory history = entryHistory(20, 20);
  history.header.averagePeriods = {3, 0, 5};
  storeAverages(history, 7);
  writeHistory(history);
  keys().type("en150\r\r\r\rx");  // a new volume, the prices kept
  run();
  atPosition(history, 20).volume = 150;
  EXPECT_EQ(historyOnDisk(), history);
}

class MovingAverageCommand : public EntryTest {
 protected:
  // 20 daily slots, periods 3 and 5, every average stored as 7.
  PriceHistory history = [] {
    PriceHistory h = entryHistory(20, 20);
    h.header.averagePeriods = {3, 0, 5};
    storeAverages(h, 7);
    return h;
  }();
  std::string original;

  void start() {
    writeIndex({ibm()});
    writeHistory(history);
    original = f.machine.readFile("DIBM.QKP");
  }
  std::string averageCells(const TextScreen& screen, int row) { return screen.text(row, 55, 19); }
};

TEST_F(MovingAverageCommand, NoKeepsTheFileAndShowsTheTrial) {
  start();
  keys().type("m4\r\rn\rx");
  run();
  const auto& waits = keys().waits();
  ASSERT_EQ(waits.size(), 7u);
  EXPECT_EQ(f.rowAt(waits[1], 19),
            "The moving average periods must be at least 3 but not more than 20 days/weeks.");
  EXPECT_EQ(f.rowAt(waits[1], 20), "Enter zero where moving averages are not wanted.  For best results, enter the");
  EXPECT_EQ(f.rowAt(waits[1], 21), "long-term (or only) period last, so its averages are in the rightmost column.");
  EXPECT_EQ(waits[1].text(22, 1, 39), "Enter the  FIRST moving average period:");
  EXPECT_EQ(waits[3].text(22, 1, 39), "Enter the  LAST  moving average period:");
  EXPECT_EQ(waits[3].text(5, 56, 8), "   4-DAY");

  const TextScreen& question = waits[4];
  EXPECT_EQ(f.rowAt(question, 19), "Are these moving averages to be permanent (Y=Yes, N=No)?");
  PriceHistory trial = history;
  trial.header.averagePeriods = {4, 0, 5};
  for (HistorySlot& slot : trial.slots) slot.firstAverage = 0;  // a changed period starts from 0
  trial = expectedAverages(trial);
  for (int position = 10; position <= 20; ++position) {
    EXPECT_EQ(averageCells(question, position - 3),
              entry::cellText(atPosition(trial, position), entry::ListCell::kFirstAverage) +
                  entry::cellText(atPosition(trial, position), entry::ListCell::kLastAverage));
  }
  const TextScreen& warned = waits[5];
  EXPECT_EQ(f.rowAt(warned, 20), "You must then eXit back to the stock select screen,");
  EXPECT_EQ(f.rowAt(warned, 21), "before you make further changes to volume or prices.");
  EXPECT_EQ(f.rowAt(warned, 22), "Press Enter or Esc to continue.");
  // Back at the key loop the trial is still shown; leaving writes nothing.
  EXPECT_EQ(averageCells(waits[6], 17), averageCells(question, 17));
  EXPECT_EQ(f.machine.readFile("DIBM.QKP"), original);
}

TEST_F(MovingAverageCommand, YesWritesTheNewPeriodsAndAverages) {
  start();
  keys().type("m0\r3\ryx");
  run();
  PriceHistory expected = history;
  expected.header.averagePeriods = {0, 0, 3};
  for (HistorySlot& slot : expected.slots) slot.firstAverage = slot.lastAverage = 0;
  expected = expectedAverages(expected);
  const PriceHistory onDisk = historyOnDisk();
  EXPECT_EQ(onDisk.header.averagePeriods, expected.header.averagePeriods);
  expectAverages(onDisk, expected);
  // Period 0: no label, no column values.
  EXPECT_EQ(last().text(5, 56, 8), std::string(8, ' '));
  EXPECT_EQ(last().text(17, 55, 10), std::string(10, ' '));
  EXPECT_EQ(last().text(5, 66, 8), "   3-DAY");
}

TEST(EntryMovingAverages, UnchangedAnswersComputeNothing) {
  const char* answers[] = {"\r\r", "3\r5\r"};
  for (const char* typed : answers) {
    SCOPED_TRACE(typed);
    testing::EntryMachine m;
    PriceHistory history = entryHistory(20, 20);
    history.header.averagePeriods = {3, 0, 5};
    storeAverages(history, 7);
    m.writeIndex({m.ibm()});
    m.writeHistory(history);
    const std::string original = m.f.machine.readFile("DIBM.QKP");
    m.keys().type("m").type(typed).type("x");
    m.run();
    // Straight back to the key loop, the stored averages still shown.
    EXPECT_EQ(m.row(24), "Press appropriate key for required function:");
    EXPECT_EQ(m.last().text(17, 55, 19), "    7.000     7.000");
    EXPECT_EQ(m.f.machine.readFile("DIBM.QKP"), original);
  }
}

TEST_F(MovingAverageCommand, RefusedPeriodsAndEscPutTheLabelsBack) {
  struct Step {
    const char* typed;
    const char* message;
  };
  start();
  const Step steps[] = {{"1\r", "Must be at least 3 days or weeks."},
                        {"21\r", "Too big or too small."},
                        {"\b\b4.5\r", "Whole number only."},
                        {"\b\b\r", ""},  // "4" after the refusals
                        {"\x1b", ""}};
  keys().type("m");
  for (const Step& step : steps) keys().type(step.typed);
  keys().type("x");
  run();
  const auto& waits = keys().waits();
  std::size_t at = 1;
  for (const Step& step : steps) {
    at += std::string_view(step.typed).size();
    ASSERT_GT(waits.size(), at);
    if (*step.message) {
      EXPECT_EQ(f.rowAt(waits[at], 25), step.message) << step.typed;
    }
  }
  // The first period was taken (its label shown) before Esc at the last.
  const std::size_t atLast = at - 1;
  EXPECT_EQ(waits[atLast].text(5, 56, 8), "   4-DAY");
  EXPECT_EQ(last().text(5, 56, 8), "   3-DAY");
  EXPECT_EQ(f.machine.readFile("DIBM.QKP"), original);
}

TEST_F(MovingAverageCommand, UnsavedChangesAreWrittenFirst) {
  start();
  // A new slot, then a trial of other periods: the file holds the slot with the old periods.
  keys().type("un150\r41\r40\r40.5\r").type("m4\r\rn\rx");
  run();
  const PriceHistory onDisk = historyOnDisk();
  EXPECT_EQ(onDisk.header.averagePeriods, history.header.averagePeriods);
  const HistorySlot& added = onDisk.slots[0];
  EXPECT_EQ(added.close, 40.5F);
  EXPECT_FLOAT_EQ(added.firstAverage, (40.5F + 39 + 38) / 3);
  EXPECT_EQ(onDisk.slots[19].firstAverage, 7);
}

TEST_F(MovingAverageCommand, AGivenUpWriteEndsTheCommandWithNothingChanged) {
  start();
  keys().type("un150\r41\r40\r40.5\r");
  keys().type("m\x1by");  // the write fails; Esc and Yes give it up
  keys().type("\r");      // back at the key loop: Enter is a wrong key
  f.machine.faults.add({FileOperation::kCommit, 70, 1, true, "DIBM"});
  run();
  const auto& waits = keys().waits();
  ASSERT_GE(waits.size(), 21u);
  EXPECT_EQ(f.rowAt(waits[18], 25), "Disk write protected-don't use original!");
  const TextScreen& after = waits[20];
  EXPECT_EQ(f.rowAt(after, 24), "Press appropriate key for required function:");
  EXPECT_EQ(after.text(5, 56, 8), "   3-DAY");
  EXPECT_EQ(f.machine.readFile("DIBM.QKP"), original);
}

}  // namespace
}  // namespace qk
