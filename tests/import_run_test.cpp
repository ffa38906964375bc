/*
 * Merges daily records into a ring of four weeks and checks the weeks that result. The helpers
 * build the ring, a record and a run; the tests pass them to mergeImportRecord, which updates the
 * history and the run together. The run carries state from one record to the next, so one run
 * stands for one pass over a file.
 */
#include "update/import_run.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/data/calendar.h"

namespace qk::update {
namespace {

// A weekly ring of four Fridays, 11-20-26 to 12-11-26, each with volume 100, high 12, low 8 and
// close 10.
PriceHistory fourWeeks() {
  PriceHistory history;
  history.header.slotCount = 4;
  // Positions count from 1: the latest week, 4, is slots[3].
  history.header.latestSlot = 4;
  history.header.period = kWeeklyPeriod;
  const float fridays[] = {dayNumberOf(106, 11, 20), dayNumberOf(106, 11, 27), dayNumberOf(106, 12, 4),
                           dayNumberOf(106, 12, 11)};
  for (const float friday : fridays) history.slots.push_back(HistorySlot{friday, 100, 12, 8, 10, 0, 0, 0});
  return history;
}

// Volume comes last here but first in ItemValues.
HistoryRecord day(int month, int dayOfMonth, float high, float low, float close, float volume) {
  return HistoryRecord{dayNumberOf(106, month, dayOfMonth), ItemValues{volume, high, low, close}};
}

// The second date is the last one accepted, fixed so that results do not depend on the clock.
ImportRun runFrom(float beginning) { return ImportRun{beginning, dayNumberOf(106, 12, 18), 0, {}}; }

TEST(ImportRun, TheSameWeeklyFileTwiceGivesTheSameWeeks) {
  const std::vector<HistoryRecord> file = {day(12, 7, 11, 9, 10, 50), day(12, 9, 13, 9.5F, 12, 70),
                                           day(12, 1, 14, 7, 13, 30)};
  PriceHistory once = fourWeeks();
  ImportRun first = runFrom(0);
  for (const HistoryRecord& r : file) EXPECT_EQ(mergeImportRecord(first, once, r), MergeResult::kMerged);
  EXPECT_EQ(first.merged, 3);
  // The run's first record for a week replaces what the week held: volume is 50 + 70 = 120 without
  // the old 100, and the low is 9 although the old low was 8.
  EXPECT_EQ(once.slots[3], (HistorySlot{dayNumberOf(106, 12, 11), 120, 13, 9, 12, 0, 0, 0}));
  EXPECT_EQ(once.slots[2], (HistorySlot{dayNumberOf(106, 12, 4), 30, 14, 7, 13, 0, 0, 0}));

  PriceHistory twice = once;
  // A new run starts its weeks over; with the first run's state the volumes would add up again,
  // 120 to 240.
  ImportRun second = runFrom(0);
  for (const HistoryRecord& r : file) mergeImportRecord(second, twice, r);
  EXPECT_EQ(twice, once);
}

TEST(ImportRun, AWeeksCloseComesFromItsLatestRecord) {
  PriceHistory history = fourWeeks();
  ImportRun run = runFrom(0);
  mergeImportRecord(run, history, day(12, 10, 11, 9, 10.5F, 1));
  mergeImportRecord(run, history, day(12, 8, 11, 9, 9.5F, 1));  // earlier in the week, later in the file
  EXPECT_FLOAT_EQ(history.slots[3].close, 10.5F);
  mergeImportRecord(run, history, day(12, 11, 11, 9, 9.75F, 1));
  EXPECT_FLOAT_EQ(history.slots[3].close, 9.75F);
  // The record out of date order still adds its volume: 1 + 1 + 1.
  EXPECT_FLOAT_EQ(history.slots[3].volume, 3);
}

TEST(ImportRun, RecordsBeforeTheOldestWeekAndOutsideTheDates) {
  struct Case {
    const char* what;
    HistoryRecord record;
    float beginning;
    MergeResult result;
  };
  // 11-18 lies inside the week ending 11-20, so only the beginning date can exclude it.
  const Case cases[] = {
      {"the Saturday six days before the oldest Friday", day(11, 14, 11, 9, 10, 5), 0, MergeResult::kMerged},
      {"seven days before it", day(11, 13, 11, 9, 10, 5), 0, MergeResult::kPassedOver},
      {"before the beginning date", day(11, 18, 11, 9, 10, 5), dayNumberOf(106, 11, 19), MergeResult::kPassedOver},
      {"after today", day(12, 21, 11, 9, 10, 5), 0, MergeResult::kPassedOver},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PriceHistory history = fourWeeks();
    const PriceHistory before = history;
    ImportRun run = runFrom(c.beginning);
    EXPECT_EQ(mergeImportRecord(run, history, c.record), c.result);
    EXPECT_EQ(run.merged, c.result == MergeResult::kMerged ? 1 : 0);
    if (c.result == MergeResult::kPassedOver) {
      EXPECT_EQ(history, before) << "nothing changed";
    }
  }
}

TEST(ImportRun, AWeekBeyondTheLatestStartsEmpty) {
  PriceHistory history = fourWeeks();
  ImportRun run = runFrom(0);
  EXPECT_EQ(mergeImportRecord(run, history, day(12, 16, 11, 9, 10, 40)), MergeResult::kMerged);
  // The ring wraps from 4 to 1, so the new week overwrites the oldest, 11-20.
  EXPECT_EQ(history.header.latestSlot, 1);
  EXPECT_EQ(history.slots[0], (HistorySlot{dayNumberOf(106, 12, 18), 40, 11, 9, 10, 0, 0, 0}));
  mergeImportRecord(run, history, day(12, 17, 12, 8.5F, 11, 60));
  // Volume 100 is 40 + 60, not the ring's original 100.
  EXPECT_EQ(history.slots[0], (HistorySlot{dayNumberOf(106, 12, 18), 100, 12, 8.5F, 11, 0, 0, 0}));
}

}  // namespace
}  // namespace qk::update
