/*
 * Checks transferWeeks directly on rings built in memory, without files or screens. One helper
 * builds a daily ring of weekdays, the other an empty weekly ring; the transfer then changes the
 * weekly ring in place and returns how many weeks it filled. The cases cover complete and
 * incomplete weeks, holidays, weeks that already hold data and Fridays past the end of the weekly
 * ring.
 */
#include "update/weekly_transfer.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/data/calendar.h"

namespace qk::update {
namespace {

// A high or low of 0 stands for the close. A negative close makes the day a holiday, and a close
// of 0 makes it a day without data.
struct Day {
  float close;
  float high = 0;
  float low = 0;
  float volume = 10;
};

// A daily ring of consecutive weekdays from `first`, one slot per day, the latest at the end of
// the slots when `wrapAt` is 0, else at slot `wrapAt`.
PriceHistory dailyRing(YearDay first, const std::vector<Day>& days, int latestSlot = 0) {
  PriceHistory history;
  const int n = static_cast<int>(days.size());
  history.header.slotCount = static_cast<std::int16_t>(n);
  // Without a latest slot the ring is not wrapped and its last slot is the latest.
  history.header.latestSlot = static_cast<std::int16_t>(latestSlot ? latestSlot : n);
  history.slots.resize(days.size());
  YearDay date = first;
  for (int position = 1; position <= n; ++position) {
    const Day& d = days[static_cast<std::size_t>(position - 1)];
    const bool holiday = d.close < 0;
    // Slot numbers count from 1, hence the subtraction. With five days and latest slot 2, Monday
    // goes to slot 3 and Friday to slot 2.
    history.slots[static_cast<std::size_t>(chronologicalSlot(history.header, position) - 1)] =
        HistorySlot{dayNumberOf(date), holiday ? 0 : d.volume, d.high ? d.high : d.close, d.low ? d.low : d.close, d.close};
    // Steps to the next day and then on to a trading day, so Friday is followed by Monday.
    date = nextTradingDay(stepForward(date, 1));
  }
  return history;
}

// A weekly ring of `n` Fridays ending at `lastFriday`, all without data.
PriceHistory weeklyRing(YearDay lastFriday, int n = 31) {
  PriceHistory history;
  history.header.slotCount = static_cast<std::int16_t>(n);
  history.header.latestSlot = static_cast<std::int16_t>(n);
  history.header.period = kWeeklyPeriod;
  history.slots.resize(static_cast<std::size_t>(n));
  YearDay date = lastFriday;
  for (int slot = n; slot >= 1; --slot) {
    history.slots[static_cast<std::size_t>(slot - 1)].date = dayNumberOf(date);
    date = stepBack(date, 7);
  }
  return history;
}

// The pointer goes into the history's own slots, so look the date up after the transfer, which may
// change the ring. It is null when no slot has the date.
const HistorySlot* dated(const PriceHistory& history, YearDay date) {
  for (const HistorySlot& slot : history.slots) {
    if (slot.date == dayNumberOf(date)) return &slot;
  }
  return nullptr;
}

// A YearDay holds the years since 1920 and the day of the year: {69, 9} is January 9, 1989.
constexpr YearDay kMonday9th{69, 9};
constexpr YearDay kFriday13th{69, 13};

TEST(WeeklyTransfer, ACompleteWeekFillsItsFriday) {
  // Wednesday is a holiday: it adds no volume, and its -1 must not become the week's low. Four
  // days of 10 give 40, the extremes are 14 and 8, and Friday supplies the close of 12.5.
  const PriceHistory daily = dailyRing(kMonday9th, {{11, 12, 10}, {12, 14, 11}, {-1}, {13, 13, 8}, {12.5F, 13, 12}}, 2);
  PriceHistory weekly = weeklyRing(kFriday13th);
  EXPECT_EQ(transferWeeks(daily, weekly), 1);
  EXPECT_EQ(*dated(weekly, kFriday13th), (HistorySlot{dayNumberOf(kFriday13th), 40, 14, 8, 12.5F, 0, 0, 0}));
}

TEST(WeeklyTransfer, EveryWeekFilledCountsOnce) {
  const PriceHistory daily = dailyRing({69, 2}, {{1}, {2}, {3}, {4}, {5}, {11}, {12}, {13}, {14}, {15}});
  PriceHistory weekly = weeklyRing(kFriday13th);
  EXPECT_EQ(transferWeeks(daily, weekly), 2);
  EXPECT_EQ(dated(weekly, {69, 6})->close, 5);
  EXPECT_EQ(dated(weekly, kFriday13th)->close, 15);
}

TEST(WeeklyTransfer, AFridayHolidayTakesThursdaysClose) {
  const PriceHistory daily = dailyRing(kMonday9th, {{11}, {12}, {13}, {14}, {-1}});
  PriceHistory weekly = weeklyRing(kFriday13th);
  EXPECT_EQ(transferWeeks(daily, weekly), 1);
  EXPECT_EQ(dated(weekly, kFriday13th)->close, 14);
}

TEST(WeeklyTransfer, IncompleteWeeksAreSkipped) {
  struct Case {
    const char* what;
    YearDay first;
    std::vector<Day> days;
  };
  // A day with 0 or a day absent from the ring spoils the week, whereas a holiday marked -1 does
  // not.
  const Case cases[] = {
      {"a day without data", kMonday9th, {{11}, {12}, {0}, {14}, {15}}},
      {"the ring starts on a Wednesday", {69, 11}, {{13}, {14}, {15}}},
      {"the ring ends on a Thursday", kMonday9th, {{11}, {12}, {13}, {14}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PriceHistory weekly = weeklyRing(kFriday13th);
    const PriceHistory before = weekly;
    EXPECT_EQ(transferWeeks(dailyRing(c.first, c.days), weekly), 0);
    EXPECT_EQ(weekly, before);
  }
}

TEST(WeeklyTransfer, ExistingPricesStayAndAMissingVolumeIsFilled) {
  const PriceHistory daily = dailyRing(kMonday9th, {{11}, {12}, {13}, {14}, {15}});
  PriceHistory weekly = weeklyRing(kFriday13th);
  HistorySlot& friday = weekly.slots[30];
  // Prices and averages are present and only the volume is 0. The transfer puts in 5 x 10 = 50 and
  // leaves the averages at 7, so recomputing them is left to the caller.
  friday = HistorySlot{friday.date, 0, 20, 18, 19, 7, 7, 7};
  EXPECT_EQ(transferWeeks(daily, weekly), 1);
  EXPECT_EQ(friday, (HistorySlot{friday.date, 50, 20, 18, 19, 7, 7, 7}));
  EXPECT_EQ(transferWeeks(daily, weekly), 0) << "a second run changes nothing";
}

TEST(WeeklyTransfer, FridaysBeyondTheWeeklyRingAddSlots) {
  // The weekly ring ends two Fridays before the daily week: the Friday between is added empty.
  const PriceHistory daily = dailyRing(kMonday9th, {{11}, {12}, {13}, {14}, {15}});
  // 1988 was a leap year, so its day 365 is December 30.
  PriceHistory weekly = weeklyRing({68, 365});  // Friday 12-30-88
  EXPECT_EQ(transferWeeks(daily, weekly), 1);
  // The latest slot was 31, the last one, so the two added Fridays wrap round into slots 1 and 2
  // and replace the oldest weeks.
  EXPECT_EQ(weekly.header.latestSlot, 2);
  EXPECT_EQ(weekly.slots[0], (HistorySlot{dayNumberOf(69, 1, 6)}));
  EXPECT_EQ(weekly.slots[1].date, dayNumberOf(kFriday13th));
  EXPECT_EQ(weekly.slots[1].close, 15);
}

TEST(WeeklyTransfer, WeeklySlotsOffFridaysReceiveNothing) {
  const PriceHistory daily = dailyRing(kMonday9th, {{11}, {12}, {13}, {14}, {15}});
  // No slot carries the date of Friday 01-13-89, and the week's data must not land on the nearest
  // Thursday.
  PriceHistory weekly = weeklyRing({69, 12});  // Thursdays
  // The search may add a slot past the daily Friday, but fills none: the file is not written.
  EXPECT_EQ(transferWeeks(daily, weekly), 0);
}

}  // namespace
}  // namespace qk::update
