#include "export/history_csv.h"

#include <gtest/gtest.h>

#include "common/data/calendar.h"
#include "update/history_record.h"

namespace qk {
namespace {

// Six daily slots as a ring whose latest slot is slot 3: the oldest never got a date, then a
// price, a holiday, a price with averages, an empty slot and the latest price.
PriceHistory smallRing() {
  PriceHistory history;
  history.header.slotCount = 6;
  history.header.latestSlot = 3;
  history.header.averagePeriods = {2, 3, 0};
  const auto on = [](int day) { return dayNumberOf(106, 12, day); };
  history.slots = {
      HistorySlot{on(9), 1203, 12.375F, 11.5F, 12, 11.25F, 0, 0},
      HistorySlot{on(10), 0, 0, 0, 0, 0, 0, 0},
      HistorySlot{on(11), 7, 45.1F, 44.9F, 45, 28.5F, 0.1F, 0},
      HistorySlot{0, 0, 0, 0, 0, 0, 0, 0},
      HistorySlot{on(7), 12, 11, 10, 10.5F, 0, 0, 0},
      HistorySlot{on(8), 0, 0, 0, -1, 0, 0, 0},
  };
  return history;
}

TEST(HistoryCsv, ASmallRingOldestFirst) {
  std::string text;
  exporter::appendHistoryCsv(text, smallRing());
  EXPECT_EQ(text,
            "Date,Volume,High,Low,Close,FirstAverage,MiddleAverage,LastAverage,Kind\n"
            ",0,0,0,0,0,0,0,empty\n"
            "2026-12-07,1200,11,10,10.5,0,0,0,price\n"
            "2026-12-08,0,0,0,-1,0,0,0,holiday\n"
            "2026-12-09,120300,12.375,11.5,12,11.25,0,0,price\n"
            "2026-12-10,0,0,0,0,0,0,0,empty\n"
            "2026-12-11,700,45.1,44.9,45,28.5,0.1,0,price\n");
}

// The history import with the documented order takes the price lines and passes over the
// header line, the undated slot, the holiday and the empty slot.
TEST(HistoryCsv, TheHistoryImportTakesThePriceLinesOnly) {
  std::string text;
  exporter::appendHistoryCsv(text, smallRing());
  std::vector<float> taken;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const auto record = update::readHistoryRecord(std::string_view(text).substr(start, end - start),
                                                  exporter::kHistoryImportOrder, 2026);
    if (record) taken.push_back(record->values.close);
    start = end + 1;
  }
  EXPECT_EQ(taken, (std::vector<float>{10.5F, 12, 45}));
  EXPECT_FALSE(update::checkHistoryOrder(exporter::kHistoryImportOrder).has_value());
}

}  // namespace
}  // namespace qk
