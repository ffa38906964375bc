// The entry screen of a charted security for the chart benchmarks: a full daily history of
// 319 slots with a 10-day and a 50-day moving average, volumes that vary and holidays.
#pragma once

#include "bench/bench_data.h"
#include "common/data/moving_averages.h"
#include "entry/entry_screen.h"

namespace qk {

inline entry::EntryScreen chartedScreen(bool logarithmic) {
  entry::EntryScreen s;
  s.history = pricedDailyHistory(YearDay{106, 352});
  for (std::size_t i = 0; i < s.history.slots.size(); ++i) {
    HistorySlot& slot = s.history.slots[i];
    slot.volume = static_cast<float>(500 + (i * 7919) % 3000);
    if (i % 23 == 11) slot = HistorySlot{slot.date, 0, 0, 0, -1, 0, 0, 0};
  }
  s.history.header.averagePeriods = {10, 0, 50};
  recomputeAllAverages(s.history);
  if (logarithmic) s.history.header.optionField = "   N";
  s.selected.record.securityName = "INTL BUSINESS MACHINES";
  s.selected.record.symbol = "   IBM";
  s.selected.record.exchange = "NYSE";
  s.selected.record.earnings = 4;
  s.selected.record.dividend = 2;
  s.selected.record.goalLow = 60;
  s.selected.record.goalHigh = 80;
  s.selected.record.limitPrice = 45;
  return s;
}

}  // namespace qk
