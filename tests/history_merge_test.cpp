/*
 * Checks how one imported history record is merged into a ring of price slots, daily or weekly.
 * The tests build a full ring, hand records to mergeHistoryRecord with a beginning date and a
 * fixed today, then compare the result, the slots and the number of the latest slot. Slot numbers
 * count from 1 but the vector from 0, so slot 8 is history.slots[7]. Years are written as offsets:
 * 69 is 1989 and 106 is 2026.
 */
#include "update/history_merge.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/data/calendar.h"

namespace qk::update {
namespace {

const float kToday = dayNumberOf(106, 12, 18);

// A ring of 31 slots dated one period apart up to `lastDate`, each with volume 10, high 11,
// low 9, close 10 and averages 5; the latest slot is slot 7, so the ring wraps.
PriceHistory ring(YearDay lastDate, int period) {
  PriceHistory history;
  history.header.slotCount = 31;
  history.header.latestSlot = 7;
  history.header.period = static_cast<std::int16_t>(period);
  history.slots.resize(31);
  YearDay date = lastDate;
  // Filled from the latest date back: position 31 is the latest slot, 7, and position 1 the
  // oldest, slot 8, which is the next to be overwritten.
  for (int position = 31; position >= 1; --position) {
    HistorySlot& slot = history.slots[static_cast<std::size_t>(chronologicalSlot(history.header, position) - 1)];
    slot = HistorySlot{dayNumberOf(date), 10, 11, 9, 10, 5, 5, 5};
    date = lastTradingDay(stepBack(date, period));
  }
  return history;
}

HistoryRecord record(int month, int day, float volume, float high, float low, float close) {
  return HistoryRecord{dayNumberOf(69, month, day), ItemValues{volume, high, low, close}};
}

// Dates are compared exactly, so pass a value made by dayNumberOf. Gives nullptr when no slot has
// the date.
const HistorySlot* slotDated(const PriceHistory& history, float date) {
  for (const HistorySlot& slot : history.slots) {
    if (slot.date == date) return &slot;
  }
  return nullptr;
}

TEST(HistoryMerge, DailyRecordReplacesItsDay) {
  PriceHistory history = ring({69, 6}, kDailyPeriod);  // up to Friday 01-06-89
  ASSERT_EQ(mergeHistoryRecord(history, record(1, 4, 120, 46, 45, 45.5F), 0, kToday), MergeResult::kMerged);
  // The record's values replace the old 10, 11, 9 and 10 instead of adding to them, and the
  // averages go from 5 to 0.
  EXPECT_EQ(*slotDated(history, dayNumberOf(69, 1, 4)), (HistorySlot{dayNumberOf(69, 1, 4), 120, 46, 45, 45.5F, 0, 0, 0}));
  EXPECT_EQ(history.header.latestSlot, 7);
}

TEST(HistoryMerge, DailyRecordAfterTheLatestAddsPlaceholders) {
  PriceHistory history = ring({69, 6}, kDailyPeriod);
  ASSERT_EQ(mergeHistoryRecord(history, record(1, 11, 120, 46, 45, 45.5F), 0, kToday), MergeResult::kMerged);
  // From Friday the 6th to Wednesday the 11th there are three trading days, the 9th, 10th and
  // 11th, so the latest slot moves from 7 to 10; the weekend gets no slot.
  EXPECT_EQ(history.header.latestSlot, 10);
  EXPECT_EQ(history.slots[9].date, dayNumberOf(69, 1, 11));
  EXPECT_EQ(history.slots[9].close, 45.5F);
  for (int day : {9, 10}) EXPECT_EQ(*slotDated(history, dayNumberOf(69, 1, day)), (HistorySlot{dayNumberOf(69, 1, day)}));
}

// The whole history is compared with a copy taken before, so a refused record may not leave
// placeholders behind either: the Saturday must not even add the days before it. Day 60 of 1989 is
// 1 March, and 31 trading days back from there do not reach 4 January.
TEST(HistoryMerge, RecordsThatFindNoPlaceChangeNothing) {
  struct Case {
    const char* what;
    YearDay latest;  // of the daily ring
    HistoryRecord record;
    float beginning;
  };
  const Case cases[] = {
      {"a Saturday after the latest slot", {69, 6}, record(1, 14, 1, 1, 1, 1), 0},
      {"a day before the oldest slot", {69, 60}, record(1, 4, 1, 1, 1, 1), 0},
      {"before the beginning date", {69, 6}, record(1, 4, 1, 1, 1, 1), dayNumberOf(69, 1, 5)},
      {"after today", {69, 6}, HistoryRecord{kToday + 1, ItemValues{1, 1, 1, 1}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PriceHistory history = ring(c.latest, kDailyPeriod);
    const PriceHistory before = history;
    EXPECT_EQ(mergeHistoryRecord(history, c.record, c.beginning, kToday), MergeResult::kPassedOver);
    EXPECT_EQ(history, before);
  }
}

TEST(HistoryMerge, AWeekOfDailyRecordsIntoItsFriday) {
  PriceHistory history = ring({69, 6}, kWeeklyPeriod);  // Fridays up to 01-06-89
  const std::vector<HistoryRecord> week = {record(1, 9, 100, 12, 10, 11), record(1, 10, 200, 14, 11, 13),
                                           record(1, 11, 300, 13, 8, 9), record(1, 12, 400, 10, 9, 9.5F),
                                           record(1, 13, 500, 11, 9, 10.5F)};
  // The first record opens slot 8 and the other four join it, so the latest slot moves only once.
  // The high of 14 comes from the 10th, the low of 8 from the 11th and the close from the last
  // record merged.
  for (const HistoryRecord& r : week) ASSERT_EQ(mergeHistoryRecord(history, r, 0, kToday), MergeResult::kMerged);
  EXPECT_EQ(history.header.latestSlot, 8);
  // The new week starts empty: its low is taken from the first record, the volumes add up.
  EXPECT_EQ(history.slots[7], (HistorySlot{dayNumberOf(69, 1, 13), 1500, 14, 8, 10.5F, 0, 0, 0}));
}

// A daily ring passes over a record older than its oldest slot, but a weekly one adds it there.
// The slot keeps its date, the volume becomes 10 + 5 = 15, the high and low widen to 20 and 2, and
// the close is the record's.
TEST(HistoryMerge, AnEarlierRecordJoinsTheOldestWeek) {
  PriceHistory history = ring({69, 6}, kWeeklyPeriod);
  const int oldest = oldestSlot(history.header);
  const HistorySlot before = history.slots[static_cast<std::size_t>(oldest - 1)];
  const HistoryRecord early{before.date - 30, ItemValues{5, 20, 2, 3}};
  ASSERT_EQ(mergeHistoryRecord(history, early, 0, kToday), MergeResult::kMerged);
  EXPECT_EQ(history.slots[static_cast<std::size_t>(oldest - 1)], (HistorySlot{before.date, 15, 20, 2, 3, 0, 0, 0}));
}

}  // namespace
}  // namespace qk::update
