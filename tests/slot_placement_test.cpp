/*
 * Tests how a row of current prices is placed in a ring of price slots by its update date, and how
 * the previous price is found in that ring. Each test builds a full ring, calls placeCurrentPrices
 * or previousPrice on it, and checks the result together with the slots and header left behind.
 * Calls within a test share one ring, so their order matters. A close of 0 marks an empty slot and
 * -1 a holiday.
 */
#include "update/slot_placement.h"

#include <gtest/gtest.h>

#include "common/data/calendar.h"

namespace qk::update {
namespace {

// A daily ring of 31 slots up to `last`, the latest being slot 3, each with close 10; averages
// over 3 days.
PriceHistory ring(YearDay last, int period = kDailyPeriod) {
  PriceHistory history;
  history.header.slotCount = 31;
  history.header.latestSlot = 3;
  history.header.period = static_cast<std::int16_t>(period);
  history.header.averagePeriods = {3, 0, 0};
  history.slots.resize(31);
  YearDay date = last;
  for (int position = 31; position >= 1; --position) {
    // Slot numbers count from 1, the vector from 0. Position 31 is the latest slot, 3; the one
    // before it is slot 2.
    HistorySlot& slot = history.slots[static_cast<std::size_t>(chronologicalSlot(history.header, position) - 1)];
    slot = HistorySlot{dayNumberOf(date), 10, 10, 10, 10, 0, 0, 0};
    date = lastTradingDay(stepBack(date, period));
  }
  return history;
}

// Looks up latestSlot at each call, so after an extension it gives the new slot.
HistorySlot& latest(PriceHistory& history) { return history.slots[static_cast<std::size_t>(history.header.latestSlot - 1)]; }

// Null when no slot has the date. The exact comparison works because ring() also stores
// dayNumberOf values.
HistorySlot* dated(PriceHistory& history, float date) {
  for (HistorySlot& slot : history.slots) {
    if (slot.date == date) return &slot;
  }
  return nullptr;
}

const CurrentPrices kRow{1500, 13, 12, 13};

TEST(SlotPlacement, ExtendsToTheUpdateDate) {
  struct Case {
    const char* what;
    int period;
    YearDay last, update;
    YearDay filled;
    int added;
  };
  // The filled date can lie before the update date: Sunday 01-15 fills Friday 01-13. From Friday
  // 01-06 to Wednesday 01-11 three slots are added, for 01-09, 01-10 and 01-11.
  const Case cases[] = {
      {"weekly Friday 01-06-89 to Thursday 01-19-89", kWeeklyPeriod, {69, 6}, {69, 19}, {69, 13}, 1},
      {"daily Thursday 01-12-89 to Sunday 01-15-89", kDailyPeriod, {69, 12}, {69, 15}, {69, 13}, 1},
      {"daily Friday 01-06-89 to Wednesday 01-11-89", kDailyPeriod, {69, 6}, {69, 11}, {69, 11}, 3},
      {"the same date again", kDailyPeriod, {69, 6}, {69, 6}, {69, 6}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PriceHistory history = ring(c.last, c.period);
    EXPECT_EQ(placeCurrentPrices(history, kRow, dayNumberOf(c.update)), Placement::kFilledLatest);
    EXPECT_EQ(history.header.latestSlot, 3 + c.added);
    const HistorySlot& slot = latest(history);
    EXPECT_EQ(slot.date, dayNumberOf(c.filled));
    EXPECT_EQ(slot.close, 13);
    EXPECT_EQ(slot.volume, 1500);
    // The averages of the latest slot: the new close and the two before it (placeholders stop it).
    EXPECT_FLOAT_EQ(slot.firstAverage, c.added <= 1 ? 11 : 0);
    // With three added, slots 4 and 5 (indexes 3 and 4) are empty and slot 6 holds the row.
    for (int placeholder = 1; placeholder < c.added; ++placeholder) {
      EXPECT_EQ(history.slots[static_cast<std::size_t>(2 + placeholder)].close, 0);
    }
  }
}

TEST(SlotPlacement, AHolidayRowLeavesAPriceAndFillsAnEmptySlot) {
  const CurrentPrices holiday{0, 0, 0, -1};
  PriceHistory history = ring({69, 6});
  EXPECT_EQ(placeCurrentPrices(history, holiday, dayNumberOf(69, 1, 6)), Placement::kKeptPrice);
  EXPECT_EQ(latest(history).close, 10);
  dated(history, dayNumberOf(69, 1, 3))->close = -1;
  EXPECT_EQ(placeCurrentPrices(history, holiday, dayNumberOf(69, 1, 3)), Placement::kPassedOver)
      << "an older slot that is that holiday already";
  EXPECT_EQ(placeCurrentPrices(history, holiday, dayNumberOf(69, 1, 2)), Placement::kKeptPrice)
      << "an older slot with a price";
  EXPECT_EQ(placeCurrentPrices(history, holiday, dayNumberOf(69, 1, 9)), Placement::kFilledLatest);
  EXPECT_EQ(latest(history), (HistorySlot{dayNumberOf(69, 1, 9), 0, 0, 0, -1, 0, 0, 0}));
}

TEST(SlotPlacement, AnEarlierDateFillsOnlyAnEmptyOlderSlot) {
  PriceHistory history = ring({69, 13});
  // Emptied so that the row for 01-10 has a slot to fill; 01-11 keeps its 10.
  dated(history, dayNumberOf(69, 1, 10))->close = 0;
  EXPECT_EQ(placeCurrentPrices(history, kRow, dayNumberOf(69, 1, 11)), Placement::kKeptPrice) << "01-11 has a price";
  EXPECT_EQ(placeCurrentPrices(history, kRow, dayNumberOf(69, 1, 10)), Placement::kFilledOlder);
  EXPECT_EQ(dated(history, dayNumberOf(69, 1, 10))->close, 13);
  EXPECT_EQ(history.header.latestSlot, 3);
  // All averages were recomputed: 01-11 now averages 10, 13 and 10.
  EXPECT_FLOAT_EQ(dated(history, dayNumberOf(69, 1, 11))->firstAverage, 11);
  EXPECT_EQ(placeCurrentPrices(history, kRow, dayNumberOf(66, 1, 10)), Placement::kPassedOver) << "before the ring";
}

TEST(SlotPlacement, PreviousPrice) {
  PriceHistory history = ring({69, 13});
  EXPECT_EQ(previousPrice(history, dayNumberOf(69, 1, 13)), 10);
  // The ring does hold a price for 01-12, but a latest slot newer than the update date gives no
  // result.
  EXPECT_EQ(previousPrice(history, dayNumberOf(69, 1, 12)), std::nullopt) << "dated after the update date";
  latest(history).close = -1;
  history.slots[1].close = 12;  // the slot before the latest
  EXPECT_EQ(previousPrice(history, dayNumberOf(69, 1, 13)), 12) << "past a holiday";
  // A holiday is skipped, but an empty slot ends the search, though older slots still hold 10.
  history.slots[1].close = 0;
  EXPECT_EQ(previousPrice(history, dayNumberOf(69, 1, 13)), std::nullopt) << "an empty slot first";
}

}  // namespace
}  // namespace qk::update
