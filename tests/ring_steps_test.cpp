/*
 * Moves a price ring forwards and backwards by one period and extends it up to a date. datedRing
 * builds a full ring with known dates and closes, the tests step it, and datesFromOldest reads the
 * dates back in order of time. Positions count from 1 at the oldest slot to slotCount at the
 * latest; chronologicalSlot turns a position into a slot number, which is one more than the index
 * in the vector.
 */
#include "common/data/ring_steps.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/data/calendar.h"

namespace qk {
namespace {

// A ring of `n` slots whose latest slot is `latest`, dated one period apart up to `lastDate`,
// every close 7.
PriceHistory datedRing(int n, int latest, YearDay lastDate, int period) {
  PriceHistory history;
  history.header.slotCount = static_cast<std::int16_t>(n);
  history.header.latestSlot = static_cast<std::int16_t>(latest);
  history.header.period = static_cast<std::int16_t>(period);
  history.slots.resize(static_cast<std::size_t>(n));
  YearDay date = lastDate;
  // Runs from the newest to the oldest, because an earlier date is derived from the later one. The
  // header must be filled by now, as chronologicalSlot works from it.
  for (int position = n; position >= 1; --position) {
    HistorySlot& slot = history.slots[static_cast<std::size_t>(chronologicalSlot(history.header, position) - 1)];
    slot.date = dayNumberOf(date);
    slot.close = 7;
    date = lastTradingDay(stepBack(date, period));
  }
  return history;
}

std::vector<std::string> datesFromOldest(const PriceHistory& history) {
  std::vector<std::string> dates;
  for (int position = 1; position <= history.header.slotCount; ++position) {
    dates.push_back(dateText(history.slots[static_cast<std::size_t>(chronologicalSlot(history.header, position) - 1)].date));
  }
  return dates;
}

TEST(RingSteps, AdvanceReusesTheOldestAndStepBackUndoesIt) {
  PriceHistory history = datedRing(5, 5, {69, 6}, kDailyPeriod);  // up to Friday 01-06-89
  const PriceHistory before = history;
  // The latest slot is the last of five, so the ring wraps to slot 1, which held the oldest date.
  const int slot = advanceRing(history, dayNumberOf(YearDay{69, 9}));
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(history.header.latestSlot, 1);
  EXPECT_EQ(history.slots[0], (HistorySlot{dayNumberOf(YearDay{69, 9})}));
  stepRingBack(history);
  EXPECT_EQ(history.header.latestSlot, 5);
  // The advance overwrote this slot and stepping back cannot recover it, so it is put back before
  // the rings are compared.
  history.slots[0] = before.slots[0];
  EXPECT_EQ(history, before);
}

// Dates are given as years from 1920 and day of the year: {69, 6} is January 6, 1989.
struct ExtendCase {
  const char* what;
  int period;
  YearDay latest;
  YearDay upTo;
  std::vector<std::string> newest;  // the dates of the newest slots afterwards, oldest first
  int added;
};

const ExtendCase kExtendCases[] = {
    {"daily, Friday to Wednesday: placeholders Monday and Tuesday", kDailyPeriod, {69, 6}, {69, 11},
     {"01-06-89", "01-09-89", "01-10-89", "01-11-89"}, 3},
    {"daily, Thursday to Sunday: the Friday", kDailyPeriod, {69, 12}, {69, 15}, {"01-12-89", "01-13-89"}, 1},
    {"weekly, Friday to the Thursday two weeks on: one Friday", kWeeklyPeriod, {69, 6}, {69, 19},
     {"01-06-89", "01-13-89"}, 1},
    {"the same date: nothing", kDailyPeriod, {69, 6}, {69, 6}, {"01-05-89", "01-06-89"}, 0},
    {"across the year", kDailyPeriod, {68, 365}, {69, 3}, {"12-30-88", "01-02-89", "01-03-89"}, 2},
};

TEST(RingSteps, ExtendUpToADate) {
  for (const ExtendCase& c : kExtendCases) {
    SCOPED_TRACE(c.what);
    // With slot 12 the latest of 31, slot 13 is the oldest and the first to be reused.
    PriceHistory history = datedRing(31, 12, c.latest, c.period);
    EXPECT_EQ(extendRingTo(history, dayNumberOf(c.upTo)), c.added);
    const std::vector<std::string> dates = datesFromOldest(history);
    EXPECT_EQ(std::vector<std::string>(dates.end() - static_cast<std::ptrdiff_t>(c.newest.size()), dates.end()), c.newest);
    EXPECT_EQ(history.slots.size(), 31u);
    // The added slots hold no data; the others keep theirs.
    for (int position = 1; position <= 31; ++position) {
      const HistorySlot& slot = history.slots[static_cast<std::size_t>(chronologicalSlot(history.header, position) - 1)];
      EXPECT_EQ(slot.close, position > 31 - c.added ? 0 : 7) << position;
    }
  }
}

TEST(RingSteps, ExtendWithoutADateAddsNothing) {
  PriceHistory history = datedRing(31, 1, {69, 6}, kDailyPeriod);
  // Slot 1 is the latest here, so the ring has no date to count on from.
  history.slots[0].date = 0;
  EXPECT_EQ(extendRingTo(history, dayNumberOf(YearDay{69, 20})), 0);
}

}  // namespace
}  // namespace qk
