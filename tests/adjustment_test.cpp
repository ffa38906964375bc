/*
 * Checks what a split or distribution does to a price history and to the index values of a
 * security. The history tests build a small ring with ringOf and address it by chronological
 * position, and two of them repeat with different oldest slots, so that code which takes a slot
 * number for an age fails. The index test scales a record, compares its values and then encodes it
 * to see that they still fit.
 */
#include "entry/adjustment.h"

#include <gtest/gtest.h>

#include <vector>

namespace qk::entry {
namespace {

// Any close that is not above 0 leaves the other fields of the slot at their defaults in ringOf.
constexpr float kHoliday = -1;

// A ring of `closes` in chronological order with the oldest at slot `oldest`; each slot's volume
// is 100, high close + 1, low close - 1 and its averages close + 0.5 (0 where the close is not
// above 0).
PriceHistory ringOf(const std::vector<float>& closes, int oldest) {
  PriceHistory history;
  const int n = static_cast<int>(closes.size());
  history.header.slotCount = static_cast<std::int16_t>(n);
  // The latest slot lies just before the oldest one in the ring: with 6 slots and oldest 4 it is
  // slot 3, and with oldest 1 it wraps to slot 6.
  history.header.latestSlot = static_cast<std::int16_t>(oldest == 1 ? n : oldest - 1);
  history.slots.resize(closes.size());
  for (int position = 1; position <= n; ++position) {
    // Slot numbers count from 1 and the vector from 0, hence the - 1.
    HistorySlot& slot = history.slots[static_cast<std::size_t>(chronologicalSlot(history.header, position) - 1)];
    const float close = closes[static_cast<std::size_t>(position - 1)];
    slot.close = close;
    if (close > 0) {
      slot.volume = 100;
      slot.high = close + 1;
      slot.low = close - 1;
      slot.firstAverage = slot.middleAverage = slot.lastAverage = close + 0.5F;
    }
  }
  return history;
}

// The slot at chronological `position` (1 = oldest).
int slotAtPosition(const PriceHistory& history, int position) {
  return chronologicalSlot(history.header, position);
}

TEST(AdjustmentRatio, SplitsAndDistributions) {
  // The ratio is the factor for older prices: 3 new shares for 2 old ones turn a price of 30 into
  // 20.
  EXPECT_FLOAT_EQ(splitRatio(3, 2), 2.0F / 3);
  EXPECT_FLOAT_EQ(splitRatio(1.05F, 1), 1 / 1.05F);
  EXPECT_FLOAT_EQ(splitRatio(1, 2), 2);  // a reverse split
  EXPECT_FLOAT_EQ(distributionRatio(1, 20), 20.0F / 21);
}

TEST(AdjustOlderSlots, OnlySlotsBeforeTheSelectedOneWithACloseChange) {
  // With oldest 4, positions 4 to 6 wrap to slots 1 to 3, so the selected position 5 is slot 2
  // while the older positions 1 to 3 have higher slot numbers.
  for (int oldest : {1, 4}) {
    SCOPED_TRACE(oldest);
    PriceHistory history = ringOf({30, kHoliday, 0, 30, 30, 30}, oldest);
    const PriceHistory before = history;
    const int selected = slotAtPosition(history, 5);
    adjustOlderSlots(history, selected, splitRatio(3, 2));
    for (int position = 1; position <= 6; ++position) {
      const int slot = slotAtPosition(history, position);
      const HistorySlot& s = history.slots[static_cast<std::size_t>(slot - 1)];
      const HistorySlot& was = before.slots[static_cast<std::size_t>(slot - 1)];
      // Of the positions before 5, only these two have a close above 0.
      if (position == 1 || position == 4) {
        EXPECT_FLOAT_EQ(s.close, 20) << position;
        // Volume is divided by the ratio while prices are multiplied by it: 100 / (2/3) = 150.
        EXPECT_FLOAT_EQ(s.volume, 150) << position;
        EXPECT_FLOAT_EQ(s.high, 31 * 2.0F / 3) << position;
        EXPECT_FLOAT_EQ(s.low, 29 * 2.0F / 3) << position;
        EXPECT_FLOAT_EQ(s.lastAverage, 30.5F * 2 / 3) << position;
      } else {
        // The holiday, the empty slot, the selected slot and the one after it keep their values.
        EXPECT_EQ(s, was) << position;
      }
    }
  }
}

TEST(AdjustOlderSlots, TheOldestSlotSelectedChangesNothing) {
  PriceHistory history = ringOf({30, 30, 30}, 2);
  const PriceHistory before = history;
  adjustOlderSlots(history, oldestSlot(history.header), 0.5F);
  EXPECT_EQ(history, before);
  // Slot 0 is no slot of the ring, and the call must leave the history as it was.
  adjustOlderSlots(history, 0, 0.5F);
  EXPECT_EQ(history, before);
}

struct PreviousCloseCase {
  const char* what;
  std::vector<float> closes;
  int selectedPosition;
  std::optional<float> expected;
};

// A holiday is skipped but a close of 0 ends the search: 10, 0, 30 gives no result instead of 10.
// In the wrap case the latest close, 40, must not be returned.
const PreviousCloseCase kPreviousCloseCases[] = {
    {"the slot before", {10, 20, 30}, 3, 20},
    {"holidays are passed over", {10, kHoliday, kHoliday, 30}, 4, 10},
    {"the oldest slot selected", {10, 20, 30}, 1, std::nullopt},
    {"only holidays before, no wrap to the latest", {kHoliday, kHoliday, 30, 40}, 3, std::nullopt},
    {"the slot before holds no close", {10, 0, 30}, 3, std::nullopt},
};

TEST(PreviousClose, LooksBackToTheOldestSlotOnly) {
  for (const PreviousCloseCase& c : kPreviousCloseCases) {
    for (int oldest : {1, 3}) {
      SCOPED_TRACE(std::string(c.what) + ", oldest slot " + std::to_string(oldest));
      const PriceHistory history = ringOf(c.closes, oldest);
      EXPECT_EQ(previousClose(history, slotAtPosition(history, c.selectedPosition)), c.expected);
    }
  }
}

struct IndexValuesCase {
  const char* what;
  IndexRecord before;
  float ratio;
  IndexRecord after;
};

// All five arguments are floats, so a swapped pair in a case row would compile unnoticed; dividend
// comes before earnings and the limit before the goals.
IndexRecord values(float dividend, float earnings, float limit, float low, float high) {
  IndexRecord record;
  record.dividend = dividend;
  record.earnings = earnings;
  record.limitPrice = limit;
  record.goalLow = low;
  record.goalHigh = high;
  return record;
}

// The limits apply to the scaled value, and a value that is too big becomes 0 without touching the
// others: a dividend of 20 times 20 is 400, above 327.67, while earnings of 1 become 20 in the
// same record.
const IndexValuesCase kIndexValuesCases[] = {
    {"3-for-2: rounded to cents and thirty-seconds", values(1.00F, -2.00F, 30, 45, 60), 2.0F / 3,
     values(0.67F, -1.33F, 20, 30, 40)},
    {"a dividend of 20.00 after a 1-for-20 reverse split is too big", values(20, 1, 0, 0, 0), 20,
     values(0, 20, 0, 0, 0)},
    {"earnings beyond -327.67 become 0", values(0, -20, 0, 0, 0), 20, values(0, 0, 0, 0, 0)},
    {"goals 900 and 600 after a 1-for-2 reverse split both become 0", values(0, 0, 0, 600, 900), 2,
     values(0, 0, 0, 0, 0)},
    {"a limit beyond 1023.875 becomes 0, a goal of 0 stays 0", values(0, 0, -600, 0, 500), 2,
     values(0, 0, 0, 0, 1000)},
};

TEST(AdjustIndexValues, ScaledRoundedAndLimited) {
  for (const IndexValuesCase& c : kIndexValuesCases) {
    SCOPED_TRACE(c.what);
    IndexRecord record = c.before;
    adjustIndexValues(record, c.ratio);
    EXPECT_FLOAT_EQ(record.dividend, c.after.dividend);
    EXPECT_FLOAT_EQ(record.earnings, c.after.earnings);
    EXPECT_FLOAT_EQ(record.limitPrice, c.after.limitPrice);
    EXPECT_FLOAT_EQ(record.goalLow, c.after.goalLow);
    EXPECT_FLOAT_EQ(record.goalHigh, c.after.goalHigh);
    IndexRecordBytes bytes = blankIndexRecord();
    EXPECT_TRUE(encodeIndexValues(record, bytes).ok()) << "every result fits its field";
  }
}

}  // namespace
}  // namespace qk::entry
