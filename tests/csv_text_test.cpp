/*
 * Checks the text that the CSV export writes for numbers, share volumes, dates and names, then
 * sends random price slots through export and import to see that they come back unchanged. The
 * append functions add to the end of their string, so the helpers start with an empty one and the
 * tests clear theirs between calls.
 */
#include "export/csv_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>

#include "common/data/calendar.h"
#include "common/data/history_format.h"
#include "export/history_csv.h"
#include "update/history_record.h"

namespace qk {
namespace {

using namespace exporter;

// A template keeps the argument's own type, which decides the digits: 45.1F needs only "45.1" to
// read back as the same float, while that value widened to double would need many more.
template <typename Value>
std::string shortest(Value value) {
  std::string out;
  appendShortest(out, value);
  return out;
}

std::string shares(float hundreds) {
  std::string out;
  appendShares(out, hundreds);
  return out;
}

TEST(CsvNumbers, ShortestFormWithoutExponent) {
  EXPECT_EQ(shortest(45.1F), "45.1") << "not 45.099998";
  EXPECT_EQ(shortest(0.1F), "0.1");
  EXPECT_EQ(shortest(12.375F), "12.375");
  EXPECT_EQ(shortest(-1.0F), "-1");
  EXPECT_EQ(shortest(0.0F), "0");
  EXPECT_EQ(shortest(4999.999F), "4999.999");
  EXPECT_EQ(shortest(1e9F), "1000000000") << "no 1e+09, which the history import cannot read";
  EXPECT_EQ(shortest(0.00001F), "0.00001");
  EXPECT_EQ(shortest(1234.56789), "1234.56789");
}

TEST(CsvNumbers, VolumeInSharesIsTheHundredsWithThePointMoved) {
  struct Case {
    float hundreds;
    const char* text;
  };
  // Moving the point in the text avoids a rounding multiplication: 9994999 hundreds are 999499900
  // shares, which a float cannot hold, the nearest being 999499904.
  const Case cases[] = {{0, "0"},          {1203, "120300"}, {12.5F, "1250"},        {12.345F, "1234.5"},
                        {0.5F, "50"},      {0.125F, "12.5"}, {0.001F, "0.1"},        {9994999, "999499900"},
                        {-3, "-300"},      {-0.25F, "-25"},  {100.01F, "10001"}};
  for (const Case& c : cases) EXPECT_EQ(shares(c.hundreds), c.text) << c.hundreds;
}

TEST(CsvDates, IsoTextOfADayNumber) {
  std::string out;
  appendIsoDate(out, 60001);
  EXPECT_EQ(out, "1980-01-01");
  out.clear();
  appendIsoDate(out, dayNumberOf(80, 2, 29));
  EXPECT_EQ(out, "2000-02-29");
  out.clear();
  appendIsoDate(out, dayNumberOf(106, 12, 31));
  EXPECT_EQ(out, "2026-12-31");
  // No date, a negative number, a fraction and day 367 append nothing, leaving the field empty.
  for (const float none : {0.0F, -5.0F, 60000.5F, 60367.0F}) {
    out.clear();
    appendIsoDate(out, none);
    EXPECT_EQ(out, "") << none;
  }
}

TEST(CsvText, TrailingBlanksGoAndFieldsAreQuotedWhereNeeded) {
  struct Case {
    std::string pc;
    const char* csv;
  };
  // Byte 0x90 is É in code page 437 and becomes the two UTF-8 bytes C3 89. A comma or a quote puts
  // the field in quotes, and inner quotes are doubled.
  const Case cases[] = {{"INTL BUS MACHINES       ", "INTL BUS MACHINES"},
                        {"SMITH, JONES & CO", "\"SMITH, JONES & CO\""},
                        {"THE \"BEST\" FUND", "\"THE \"\"BEST\"\" FUND\""},
                        {"NESTL\x90", "NESTL\xC3\x89"},
                        {"    ", ""}};
  for (const Case& c : cases) {
    std::string out;
    appendTextField(out, c.pc);
    EXPECT_EQ(out, c.csv) << c.pc;
  }
}

// The line of one slot read back by the history import with the documented order gives the
// slot's volume and prices exactly, for prices of any precision (a split leaves such prices).
TEST(CsvRoundTrip, EveryPriceSlotReadsBackThroughTheHistoryImport) {
  std::mt19937 random(20261218);
  // Drawing the logarithm evenly gives prices of a few tenths of a cent as much weight as those in
  // the thousands.
  std::uniform_real_distribution<double> logPrice(std::log(0.001), std::log(4999.999));
  std::uniform_int_distribution<int> hundreds(0, 9994999);
  const float date = dayNumberOf(106, 12, 17);
  for (int i = 0; i < 200000; ++i) {
    std::array<float, 3> prices{};
    for (float& p : prices) {
      p = static_cast<float>(std::exp(logPrice(random)));
      // Rounding in exp and in the cast to float can land just outside the limits; such a price is
      // replaced by 1.
      if (p < 0.001F || p > 4999.999F) p = 1;
    }
    // Ascending order yields a consistent slot: lowest as low, middle as close, highest as high.
    std::sort(prices.begin(), prices.end());
    PriceHistory history;
    history.header.slotCount = history.header.latestSlot = 1;
    history.slots = {HistorySlot{date, static_cast<float>(hundreds(random)), prices[2], prices[0], prices[1], 0, 0, 0}};
    std::string text;
    appendHistoryCsv(text, history);
    const std::string line = text.substr(kHistoryCsvHeader.size());
    const auto record = update::readHistoryRecord(line, kHistoryImportOrder, 2026);
    ASSERT_TRUE(record.has_value()) << line;
    const HistorySlot& slot = history.slots[0];
    ASSERT_EQ(record->date, date) << line;
    // Exact comparison is intended. Volumes stay below 2^24, so the float holds the whole number
    // of hundreds without rounding.
    ASSERT_EQ(record->values.volume, slot.volume) << line;
    ASSERT_EQ(record->values.high, slot.high) << line;
    ASSERT_EQ(record->values.low, slot.low) << line;
    ASSERT_EQ(record->values.close, slot.close) << line;
  }
}

}  // namespace
}  // namespace qk
