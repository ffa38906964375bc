// The record readers of both imports against straightforward readers kept here: the readers of
// the suite take one pass over the digits and scale once, and must give the very values and
// positions of these step-by-step ones (every digit accumulated in double, the scale built by
// repeated multiplication) on any record, including digit runs too long to be exact.
#include "update/import_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "common/calendar.h"
#include "update/history_record.h"
#include "update/import_record.h"

namespace qk::update {
namespace {

namespace reference {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t digitRunEnd(std::string_view record, std::size_t position) {
  while (position < record.size() && isDigit(record[position])) ++position;
  return position;
}

double digitRunValue(std::string_view digits) {
  double value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

ReadNumber failed(std::size_t next) { return ReadNumber{-1, next}; }

ReadNumber result(double value, std::size_t next) { return ReadNumber{static_cast<float>(value), next}; }

ReadNumber decimals(std::string_view record, double whole, std::size_t point) {
  const std::size_t first = point + 1;
  const std::size_t end = digitRunEnd(record, first);
  if (end == first) return failed(end);
  double scale = 1;
  for (std::size_t i = first; i < end; ++i) scale *= 10;
  return result(whole + digitRunValue(record.substr(first, end - first)) / scale, end);
}

ReadNumber fraction(std::string_view record, double whole, std::size_t numerator, std::size_t slash) {
  if (slash - numerator > 2 || slash + 1 >= record.size()) return failed(slash);
  const std::size_t denominator = slash + 1;
  const std::size_t end = digitRunEnd(record, denominator);
  const std::size_t length = end - denominator;
  if (length < 1 || length > 2) return failed(end);
  const double top = digitRunValue(record.substr(numerator, slash - numerator));
  const double bottom = digitRunValue(record.substr(denominator, length));
  if (top <= 0 || bottom <= 0 || top >= bottom) return failed(end);
  return result(whole + top / bottom, end);
}

ReadNumber readNumber(std::string_view record, std::size_t position) {
  std::size_t p = position;
  while (p < record.size() && !isDigit(record[p]) && record[p] != '.') ++p;
  if (p >= record.size()) return failed(p);
  if (record[p] == '.') return decimals(record, 0, p);
  const std::size_t first = p;
  const std::size_t end = digitRunEnd(record, first);
  const double whole = digitRunValue(record.substr(first, end - first));
  if (end >= record.size()) return result(whole, end);
  switch (record[end]) {
    case '.': return decimals(record, whole, end);
    case '/': return fraction(record, 0, first, end);
    case ' ': {
      const std::size_t second = end + 1;
      const std::size_t secondEnd = digitRunEnd(record, second);
      if (secondEnd > second && secondEnd < record.size() && record[secondEnd] == '/') {
        return fraction(record, whole, second, secondEnd);
      }
      return result(whole, second);
    }
    default: return result(whole, end);
  }
}

bool readItem(std::string_view record, std::size_t& position, char letter, ItemValues& values) {
  if (letter == 'R') {
    position = skipImportItem(record, position);
    return true;
  }
  const auto isVolume = [](double hundreds) { return hundreds <= kMostImportVolume; };
  const ReadNumber number = readNumber(record, position);
  position = number.next;
  const float value = number.value;
  switch (letter) {
    case 'A': values.high = value; return isImportPrice(value);
    case 'B': values.low = value; return isImportPrice(value);
    case 'C': values.close = value; return isImportPrice(value);
    case 'S': return value >= 0;
    case 'U': {
      if (value < 0) return false;
      const double hundreds = std::floor(static_cast<double>(value) / 100 + 0.5);
      values.volume = static_cast<float>(hundreds);
      return isVolume(hundreds);
    }
    case 'V':
      values.volume = value;
      return value >= 0 && isVolume(value) && value == std::floor(value);
    default: return false;
  }
}

int valueOf(std::string_view digits) { return static_cast<int>(digitRunValue(digits)); }

int calendarYear(std::string_view digits) {
  const int value = valueOf(digits);
  if (digits.size() == 4) return value;
  return value >= 60 ? 1900 + value : 2000 + value;
}

struct DateFields {
  std::string_view day, month, year;
};

DateFields packedFields(std::string_view digits, DateOrder order) {
  const std::size_t yearLength = digits.size() - 4;
  switch (order) {
    case DateOrder::kDayFirst: return {digits.substr(0, 2), digits.substr(2, 2), digits.substr(4)};
    case DateOrder::kMonthFirst: return {digits.substr(2, 2), digits.substr(0, 2), digits.substr(4)};
    case DateOrder::kYearFirst:
      return {digits.substr(yearLength + 2, 2), digits.substr(yearLength, 2), digits.substr(0, yearLength)};
  }
  return {};
}

float dayNumberOfFields(const DateFields& fields, int currentYear) {
  const int year = calendarYear(fields.year);
  const int month = valueOf(fields.month);
  const int day = valueOf(fields.day);
  if (year < 1980 || year > currentYear) return 0;
  const int offset = year - 1920;
  if (month < 1 || month > 12 || day < 1 || day > monthLength(offset, month)) return 0;
  return dayNumberOf(offset, month, day);
}

ReadDate readDate(std::string_view record, std::size_t position, DateOrder order, int currentYear) {
  std::size_t p = position;
  while (p < record.size() && !isDigit(record[p])) ++p;
  const std::size_t first = p;
  const std::size_t firstEnd = digitRunEnd(record, first);
  if (first >= record.size() || firstEnd >= record.size()) return {0, firstEnd};
  const std::size_t length = firstEnd - first;
  DateFields fields;
  std::size_t end = firstEnd;
  const bool yearFirst = order == DateOrder::kYearFirst;
  if (length == 6 || length == 8) {
    fields = packedFields(record.substr(first, length), order);
  } else if (yearFirst ? length == 2 || length == 4 : length == 1 || length == 2) {
    const char separator = record[firstEnd];
    if (separator != '/' && separator != '-') return {0, firstEnd};
    const std::size_t second = firstEnd + 1;
    const std::size_t secondEnd = digitRunEnd(record, second);
    const std::size_t secondLength = secondEnd - second;
    if (secondLength < 1 || secondLength > 2 || secondEnd >= record.size() || record[secondEnd] != separator) {
      return {0, secondEnd};
    }
    const std::size_t third = secondEnd + 1;
    end = digitRunEnd(record, third);
    const std::size_t thirdLength = end - third;
    const bool thirdFits = yearFirst ? thirdLength == 1 || thirdLength == 2 : thirdLength == 2 || thirdLength == 4;
    if (!thirdFits) return {0, end};
    const std::string_view a = record.substr(first, length);
    const std::string_view b = record.substr(second, secondLength);
    const std::string_view c = record.substr(third, thirdLength);
    switch (order) {
      case DateOrder::kDayFirst: fields = {a, b, c}; break;
      case DateOrder::kMonthFirst: fields = {b, a, c}; break;
      case DateOrder::kYearFirst: fields = {c, b, a}; break;
    }
  } else {
    return {0, firstEnd};
  }
  if (end < record.size() && record[end] != ' ') {
    if (record[end] == '"') ++end;
    else if (record[end] != ',') return {0, end};
    if (end < record.size() && record[end] == ',') ++end;
  }
  return {dayNumberOfFields(fields, currentYear), end};
}

std::optional<HistoryRecord> readRecord(std::string_view record, std::string_view order, int currentYear) {
  record = record.substr(0, kExaminedRecordLength);
  HistoryRecord result;
  std::size_t position = 0;
  for (char letter : order) {
    if (letter == ' ') break;
    if (letter == 'D' || letter == 'M' || letter == 'Y') {
      const DateOrder dateOrder = letter == 'D' ? DateOrder::kDayFirst
                                  : letter == 'M' ? DateOrder::kMonthFirst
                                                  : DateOrder::kYearFirst;
      const ReadDate date = readDate(record, position, dateOrder, currentYear);
      position = date.next;
      if (date.dayNumber <= 0) return std::nullopt;
      result.date = date.dayNumber;
    } else if (!readItem(record, position, letter, result.values)) {
      return std::nullopt;
    }
  }
  if (!completePrices(result.values)) return std::nullopt;
  return result;
}

}  // namespace reference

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
  EXPECT_FLOAT_EQ(number.value, 12.777778F);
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

}  // namespace
}  // namespace qk::update
