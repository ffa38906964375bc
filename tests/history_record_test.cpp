/*
 * Checks the reading of dated history records: the date in three orders of day, month and year,
 * the values after it, and the letters that describe a record's items. An order such as MCV means
 * a date with the month first, then the close, then the volume, and the record is read by it. A
 * refused date gives day number 0, a refused record an empty optional, and a refused order a
 * message.
 */
#include "update/history_record.h"

#include <gtest/gtest.h>

#include "common/data/calendar.h"
#include "update/import_record.h"

namespace qk::update {
namespace {

// Passed to the readers in place of the clock's year, so that the limits in the table stay put:
// 2026 is the last year taken and 2027 is refused.
constexpr int kThisYear = 2026;
const float kJanuary13th1989 = dayNumberOf(69, 1, 13);

// The same text can be good in one order and refused in another: 13/01/89 is 13 January with the
// day first, but has month 13 with the month first.
struct DateCase {
  const char* record;
  DateOrder order;
  float dayNumber;  // 0: refused
};

const DateCase kDateCases[] = {
    {"011389", DateOrder::kMonthFirst, kJanuary13th1989},
    {"01131989", DateOrder::kMonthFirst, kJanuary13th1989},
    {"1/13/89", DateOrder::kMonthFirst, kJanuary13th1989},
    {"01-13-1989", DateOrder::kMonthFirst, kJanuary13th1989},
    {"\"01/13/89\",", DateOrder::kMonthFirst, kJanuary13th1989},
    {"13/01/89", DateOrder::kDayFirst, kJanuary13th1989},
    {"130189", DateOrder::kDayFirst, kJanuary13th1989},
    {"890113", DateOrder::kYearFirst, kJanuary13th1989},
    {"1989-01-13", DateOrder::kYearFirst, kJanuary13th1989},
    {"89/1/13", DateOrder::kYearFirst, kJanuary13th1989},
    {"01/13-89", DateOrder::kMonthFirst, 0},   // mixed separators
    {"1/13", DateOrder::kMonthFirst, 0},       // no year
    {"011389,", DateOrder::kMonthFirst, kJanuary13th1989},  // a comma right after the date
    {"2026-01-13,", DateOrder::kYearFirst, dayNumberOf(106, 1, 13)},
    {"01/13/89;", DateOrder::kMonthFirst, 0},  // any other character after it
    {"0113890", DateOrder::kMonthFirst, 0},    // seven digits
    {"13/01/89", DateOrder::kMonthFirst, 0},   // month 13
    {"02/29/88", DateOrder::kMonthFirst, dayNumberOf(68, 2, 29)},
    {"02/29/89", DateOrder::kMonthFirst, 0},
    // The years: four digits from 1980 to this year; two digits 60-99 and 00-59.
    {"01/13/1979", DateOrder::kMonthFirst, 0},
    {"01/13/79", DateOrder::kMonthFirst, 0},
    {"01/13/05", DateOrder::kMonthFirst, dayNumberOf(85, 1, 13)},
    {"01/13/19", DateOrder::kMonthFirst, dayNumberOf(99, 1, 13)},
    {"01/13/2019", DateOrder::kMonthFirst, dayNumberOf(99, 1, 13)},
    {"01/13/2026", DateOrder::kMonthFirst, dayNumberOf(106, 1, 13)},
    {"01/13/26", DateOrder::kMonthFirst, dayNumberOf(106, 1, 13)},
    {"01/13/2027", DateOrder::kMonthFirst, 0},
    {"01/13/59", DateOrder::kMonthFirst, 0},   // 2059 lies after this year
};

TEST(ImportDate, FormsOrdersAndYears) {
  for (const DateCase& c : kDateCases) {
    SCOPED_TRACE(c.record);
    // Followed by an item, since the date's first run may not end the record.
    EXPECT_EQ(readImportDate(std::string(c.record) + " 1", 0, c.order, kThisYear).dayNumber, c.dayNumber);
  }
  EXPECT_EQ(readImportDate("011389", 0, DateOrder::kMonthFirst, kThisYear).dayNumber, 0)
      << "a packed date may not end the record";
  EXPECT_EQ(readImportDate("1/13/89", 0, DateOrder::kMonthFirst, kThisYear).dayNumber, kJanuary13th1989)
      << "a separated date may";
}

TEST(HistoryRecord, QuotedDateCommasAndValues) {
  const auto record = readHistoryRecord("\"01/13/89\",45.5,1200", "MCV", kThisYear);
  ASSERT_TRUE(record.has_value());
  // With no high or low in the order, the close of 45.5 stands for both. ItemValues holds volume,
  // high, low and close in that sequence, whatever the sequence in the record.
  EXPECT_EQ(*record, (HistoryRecord{kJanuary13th1989, ItemValues{1200, 45.5F, 45.5F, 45.5F}}));
  EXPECT_TRUE(readHistoryRecord("01/13/89 45.5 9994999", "MCV", kThisYear)) << "the largest volume";
  EXPECT_FALSE(readHistoryRecord("01/13/89 45.5 9995000", "MCV", kThisYear)) << "one more";
  EXPECT_FALSE(readHistoryRecord("01/13/89 45.5", "CMV", kThisYear)) << "the date is not where the order says";
  // A, B and C take 46, 45 and 45.5 as high, low and close, R passes over the x, and U takes 300
  // as a volume in shares.
  EXPECT_TRUE(readHistoryRecord("01/13/89 46 45 45.5 x 300", "MABCRU", kThisYear));
}

// A volume is optional, as DC shows. MDC names two dates and YCUV two volumes, which makes a
// letter wrong; CV lacks a date, and MAC has a high without a low, which gets the same text as a
// missing date.
TEST(HistoryOrder, Checks) {
  EXPECT_EQ(checkHistoryOrder("MABCV"), std::nullopt);
  EXPECT_EQ(checkHistoryOrder("DC"), std::nullopt);
  EXPECT_EQ(checkHistoryOrder("MDC"), kBadItemText);
  EXPECT_EQ(checkHistoryOrder("CV"), kNeedsDateText);
  EXPECT_EQ(checkHistoryOrder("MAC"), kNeedsDateText);
  EXPECT_EQ(checkHistoryOrder("YCUV"), kBadItemText);
  std::string order;
  // The set of letters passed in decides what can be added: P is not in the one for history. M is
  // taken once, and refused the second time because the order already holds it.
  EXPECT_EQ(addOrderLetter(order, 'P', kHistoryItemLetters), kBadItemText);
  EXPECT_EQ(addOrderLetter(order, 'M', kHistoryItemLetters), std::nullopt);
  EXPECT_EQ(addOrderLetter(order, 'M', kHistoryItemLetters), kBadItemText);
}

}  // namespace
}  // namespace qk::update
