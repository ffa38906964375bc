// The record readers of both imports against the straightforward ones of
// tests/reference_import_readers.h, on any record, including digit runs too long to be exact.
#include "update/import_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "common/data/calendar.h"
#include "tests/reference_import_readers.h"
#include "update/history_record.h"
#include "update/import_record.h"

namespace qk::update {
namespace {

constexpr int kThisYear = 2026;

// Records of the pieces the grammar turns on: digit runs from none to far more than a double
// holds exactly, points, slashes, dashes, blanks, quotes, commas, letters and now and then any
// byte; some are dates as the files write them.
class RecordMaker {
 public:
  // Half of them a record as the files write it: a date, then numbers between blanks or commas.
  std::string next() {
    std::string record;
    if (pick(0, 1)) {
      record = date();
      for (int i = pick(1, 6); i > 0; --i) record += (pick(0, 1) ? " " : ",") + number();
      return record;
    }
    const int pieces = pick(1, 14);
    for (int i = 0; i < pieces && record.size() < 100; ++i) record += piece();
    return record;
  }

  // A record of the current-price import: a ticker of none to eight characters (some of them no
  // ticker characters) after blanks or control characters, maybe quoted, then commas and a record
  // as next() makes it.
  std::string priceRecord() {
    std::string record(static_cast<std::size_t>(pick(0, 2)), pick(0, 1) ? ' ' : '\t');
    const bool quoted = pick(0, 2) == 0;
    if (quoted) record += '"';
    for (int i = pick(0, 8); i > 0; --i) record += "AbZqx-+9_"[pick(0, 8)];
    if (quoted && pick(0, 3)) record += '"';
    record += std::string(static_cast<std::size_t>(pick(0, 2)), ',') + (pick(0, 1) ? " " : "");
    return record + next();
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  std::string digits(int count) {
    std::string run;
    for (int i = 0; i < count; ++i) run += static_cast<char>('0' + pick(0, 9));
    return run;
  }

  // A date as the files write it, or a near miss of its usual shapes: a year of 3 or 5 digits, a
  // field of 3, two different separators.
  std::string date() {
    static constexpr const char* kSeparators[] = {"/", "-", ""};
    const std::string separator = kSeparators[pick(0, 2)];
    const std::string other = pick(0, 9) ? separator : std::string(kSeparators[pick(0, 2)]);
    std::string year = pick(0, 1) ? std::to_string(pick(1975, 2030)) : digits(2);
    if (pick(0, 9) == 0) year = digits(pick(0, 1) ? 3 : 5);
    const int m = pick(0, 13);
    std::string month = pick(0, 3) ? std::string(m < 10 ? "0" : "") + std::to_string(m) : std::to_string(m);
    std::string day = std::to_string(pick(0, 32));
    if (pick(0, 19) == 0) (pick(0, 1) ? month : day) = digits(3);
    std::string text = pick(0, 2) ? month + separator + day + other + year : year + separator + month + other + day;
    if (pick(0, 2) == 0) text = "\"" + text + "\"";
    return text;
  }

  std::string number() {
    switch (pick(0, 4)) {
      case 0: return digits(pick(1, 7));
      case 1: return digits(pick(0, 4)) + "." + digits(pick(1, 4));
      case 2: return digits(pick(1, 3)) + " " + digits(1) + "/" + digits(1);
      case 3: return digits(pick(1, 2)) + "." + digits(pick(15, 30));
      default: return digits(pick(1, 4)) + "." + digits(pick(1, 3)) + "0";
    }
  }

  std::string piece() {
    switch (pick(0, 13)) {
      case 0: return digits(pick(0, 3));
      case 1: return digits(pick(4, 8));
      case 2: return digits(pick(9, 30));
      case 3: return digits(pick(0, 5)) + "." + digits(pick(0, 25));
      case 4: return digits(pick(0, 3)) + "/" + digits(pick(0, 3));
      case 5: return digits(pick(1, 4)) + " " + digits(pick(1, 2)) + "/" + digits(pick(1, 3));
      case 6: return date();
      case 7: return " ";
      case 8: return ",";
      case 9: return "\"";
      case 10: return std::string(1, "./- ,\"xAbz;:"[pick(0, 11)]);
      case 11: return std::string(1, static_cast<char>(pick(0, 255)));
      default: return pick(0, 1) ? " " : ",";
    }
  }

  std::mt19937 random_{20261218};
};

TEST(ImportReaders, RunsNumbersAndDatesAsTheStepByStepReaders) {
  RecordMaker maker;
  constexpr DateOrder kOrders[] = {DateOrder::kDayFirst, DateOrder::kMonthFirst, DateOrder::kYearFirst};
  for (int n = 0; n < 20000; ++n) {
    const std::string record = maker.next();
    SCOPED_TRACE(record);
    for (std::size_t position = 0; position <= record.size(); ++position) {
      const std::size_t runEnd = reference::digitRunEnd(record, position);
      const DigitRun run = readDigitRun(record, position);
      ASSERT_EQ(run.length, runEnd - position) << "at " << position;
      ASSERT_EQ(run.value, reference::digitRunValue(std::string_view(record).substr(position, run.length))) << "at " << position;
      const ReadNumber expected = reference::readNumber(record, position);
      const ReadNumber number = readImportNumber(record, position);
      ASSERT_EQ(number.value, expected.value) << "at " << position;
      ASSERT_EQ(number.next, expected.next) << "at " << position;
      for (const DateOrder order : kOrders) {
        const ReadDate expectedDate = reference::readDate(record, position, order, kThisYear);
        const ReadDate date = readImportDate(record, position, order, kThisYear);
        ASSERT_EQ(date.dayNumber, expectedDate.dayNumber) << "at " << position;
        ASSERT_EQ(date.next, expectedDate.next) << "at " << position;
      }
    }
  }
}

TEST(ImportReaders, ADecimalPartTooLongForADoubleIsNoNumber) {
  const std::string longest = "12." + std::string(300, '7') + " 5";
  const ReadNumber number = readImportNumber(longest, 0);
  EXPECT_NEAR(number.value, 12 + 7.0 / 9, 1e-12);
  EXPECT_EQ(number.next, longest.size() - 2);
  const std::string tooLong = "12." + std::string(400, '7') + " 5";
  EXPECT_EQ(readImportNumber(tooLong, 0).value, -1) << "not NaN";
  EXPECT_EQ(readImportNumber(tooLong, 0).next, tooLong.size() - 2);
}

TEST(ImportReaders, RecordsAsTheStepByStepReaders) {
  RecordMaker maker;
  constexpr std::string_view kOrders[] = {"MCV", "DABCU", "YCSV", "MRABC", "YABU", "DSSC", "MCBAV", "CMV"};
  int taken = 0;
  for (int n = 0; n < 100000; ++n) {
    std::string record = maker.next();
    SCOPED_TRACE(record);
    for (const std::string_view order : kOrders) {
      const auto expected = reference::readRecord(record, order, kThisYear);
      ASSERT_EQ(readHistoryRecord(record, order, kThisYear), expected) << order;
      taken += expected.has_value();
    }
  }
  EXPECT_GT(taken, 1000) << "the records must exercise the taken path too";
}

TEST(ImportReaders, PriceRecordsAsTheStepByStepReaders) {
  RecordMaker maker;
  constexpr std::string_view kOrders[] = {"ABCPV", "CV", "C", "RRSC", "PCU", "BAC V", "SABCU", "CPSV"};
  int taken = 0;
  for (int n = 0; n < 100000; ++n) {
    const std::string record = maker.priceRecord();
    SCOPED_TRACE(record);
    for (const std::string_view order : kOrders) {
      const auto expected = reference::readPriceRecord(record, order);
      ASSERT_EQ(readPriceRecord(record, order), expected) << order;
      taken += expected.has_value();
    }
  }
  EXPECT_GT(taken, 1000) << "the records must exercise the taken path too";
}

}  // namespace
}  // namespace qk::update
