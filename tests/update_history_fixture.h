// Price histories built slot by slot for the price update commands' tests: rings dated one
// period apart, written to and read back from the fake disk.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/data/calendar.h"
#include "common/data/history_format.h"
#include "tests/select_test_fixture.h"

namespace qk::testing {

// 1989 as a year offset, for day numbers written as dayOf89(month, day).
inline float dayOf89(int month, int day) { return dayNumberOf(69, month, day); }

// A ring of one slot per close, the oldest dated `first` and each next one a trading period on
// (weekends skipped); the last slot is the latest. High and low lie one above and below the
// close; the volume is ten times the close.
inline PriceHistory datedRing(float first, int period, const std::vector<float>& closes,
                              std::array<std::int16_t, 3> averages = {}) {
  PriceHistory history;
  history.header.period = static_cast<std::int16_t>(period);
  history.header.averagePeriods = averages;
  float date = first;
  for (const float close : closes) {
    HistorySlot slot;
    slot.date = date;
    slot.close = close;
    if (close > 0) {
      slot.volume = close * 10;
      slot.high = close + 1;
      slot.low = close - 1;
    }
    history.slots.push_back(slot);
    date = nextTradingDate(date, period).value_or(0);
  }
  history.header.slotCount = static_cast<std::int16_t>(history.slots.size());
  history.header.latestSlot = history.header.slotCount;
  return history;
}

inline std::string historyBytes(const PriceHistory& history) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(encodeHistory(history, bytes).ok());
  return std::string(bytes.begin(), bytes.end());
}

// The latest slot of a ring.
inline const HistorySlot& latestOf(const PriceHistory& history) {
  return history.slots.at(static_cast<std::size_t>(history.header.latestSlot - 1));
}

}  // namespace qk::testing
