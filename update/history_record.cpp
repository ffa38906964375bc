#include "update/history_record.h"

#include <algorithm>

#include "common/calendar.h"
#include "update/import_record.h"

namespace qk::update {

namespace {

// The value of the two digits at `digits`.
int twoDigits(const char* digits) { return (digits[0] - '0') * 10 + (digits[1] - '0'); }

// A year as written: four digits as they stand, two digits in the window 1960-2059.
int calendarYear(int value, std::size_t digits) {
  if (digits == 4) return value;
  return value >= 60 ? 1900 + value : 2000 + value;
}

struct DateFields {
  int day = 0, month = 0, year = 0;  // the year as calendarYear gives it
};

// The fields of a packed date: DDMMYY(YY), MMDDYY(YY) or YY(YY)MMDD.
DateFields packedFields(const char* digits, std::size_t length, DateOrder order) {
  const std::size_t yearLength = length - 4;
  switch (order) {
    case DateOrder::kDayFirst:
    case DateOrder::kMonthFirst: {
      const int first = twoDigits(digits);
      const int second = twoDigits(digits + 2);
      const int shortYear = twoDigits(digits + 4);
      const int year = calendarYear(yearLength == 4 ? shortYear * 100 + twoDigits(digits + 6) : shortYear, yearLength);
      return order == DateOrder::kDayFirst ? DateFields{first, second, year} : DateFields{second, first, year};
    }
    case DateOrder::kYearFirst: {
      const int shortYear = twoDigits(digits);
      const int year = calendarYear(yearLength == 4 ? shortYear * 100 + twoDigits(digits + 2) : shortYear, yearLength);
      return {twoDigits(digits + yearLength + 2), twoDigits(digits + yearLength), year};
    }
  }
  return {};
}

bool isSeparatedFirstRun(std::size_t length, DateOrder order) {
  return order == DateOrder::kYearFirst ? length == 2 || length == 4 : length == 1 || length == 2;
}

// The days of the year before the first of each month in a year that is not a leap year.
constexpr int kDaysBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

float dayNumberOfFields(const DateFields& fields, int currentYear) {
  if (fields.year < 1980 || fields.year > currentYear) return 0;
  const int offset = fields.year - 1920;
  const int month = fields.month;
  const int day = fields.day;
  if (month < 1 || month > 12 || day < 1 || day > monthLength(offset, month)) return 0;
  const int leapDay = month > 2 && offset % 4 == 0 ? 1 : 0;  // the offset is 60 or more here
  return dayNumberOf(YearDay{offset, kDaysBeforeMonth[month - 1] + leapDay + day});
}

// A run of digits from `position`: where it ends and, for the short runs of a date, its value
// (a long run's value wraps and is never used).
struct ShortRun {
  std::size_t end = 0;
  unsigned value = 0;
};

ShortRun shortRun(std::string_view record, std::size_t position) {
  unsigned value = 0;
  for (; position < record.size() && isImportDigit(record[position]); ++position) {
    value = value * 10 + static_cast<unsigned>(record[position] - '0');
  }
  return {position, value};
}

// The date reader a letter of the order names: D day first, M month first, Y year first.
std::optional<DateOrder> dateOrderOf(char letter) {
  switch (letter) {
    case 'D': return DateOrder::kDayFirst;
    case 'M': return DateOrder::kMonthFirst;
    case 'Y': return DateOrder::kYearFirst;
    default: return std::nullopt;
  }
}

bool contains(std::string_view text, char letter) { return text.find(letter) != std::string_view::npos; }

}  // namespace

ReadDate readImportDate(std::string_view record, std::size_t position, DateOrder order, int currentYear) {
  const std::size_t size = record.size();
  std::size_t p = position;
  while (p < size && !isImportDigit(record[p])) ++p;
  const std::size_t first = p;
  const ShortRun firstRun = shortRun(record, first);
  const std::size_t firstEnd = firstRun.end;
  if (first >= size || firstEnd >= size) return {0, firstEnd};
  const std::size_t length = firstEnd - first;

  DateFields fields;
  std::size_t end = firstEnd;
  if (length == 6 || length == 8) {
    fields = packedFields(record.data() + first, length, order);
  } else if (isSeparatedFirstRun(length, order)) {
    const char separator = record[firstEnd];
    if (separator != '/' && separator != '-') return {0, firstEnd};
    const std::size_t second = firstEnd + 1;
    const ShortRun secondRun = shortRun(record, second);
    const std::size_t secondEnd = secondRun.end;
    const std::size_t secondLength = secondEnd - second;
    if (secondLength < 1 || secondLength > 2 || secondEnd >= size || record[secondEnd] != separator) {
      return {0, secondEnd};
    }
    const std::size_t third = secondEnd + 1;
    const ShortRun thirdRun = shortRun(record, third);
    end = thirdRun.end;
    const std::size_t thirdLength = end - third;
    const bool thirdFits = order == DateOrder::kYearFirst ? thirdLength == 1 || thirdLength == 2
                                                          : thirdLength == 2 || thirdLength == 4;
    if (!thirdFits) return {0, end};
    const int a = static_cast<int>(firstRun.value);
    const int b = static_cast<int>(secondRun.value);
    const int c = static_cast<int>(thirdRun.value);
    switch (order) {
      case DateOrder::kDayFirst: fields = {a, b, calendarYear(c, thirdLength)}; break;
      case DateOrder::kMonthFirst: fields = {b, a, calendarYear(c, thirdLength)}; break;
      case DateOrder::kYearFirst: fields = {c, b, calendarYear(a, length)}; break;
    }
  } else {
    return {0, firstEnd};
  }

  // A closing quote is passed, and a comma after it or directly after the date (the CSV files
  // of today's data providers write 2026-01-13,45.10,...).
  if (end < size && record[end] != ' ') {
    if (record[end] == '"') ++end;
    else if (record[end] != ',') return {0, end};
    if (end < size && record[end] == ',') ++end;
  }
  return {dayNumberOfFields(fields, currentYear), end};
}

std::optional<HistoryRecord> readHistoryRecord(std::string_view record, std::string_view order, int currentYear) {
  record = record.substr(0, kExaminedRecordLength);
  HistoryRecord result;
  std::size_t position = 0;
  for (char letter : order) {
    if (letter == ' ') break;
    if (const std::optional<DateOrder> dateOrder = dateOrderOf(letter)) {
      const ReadDate date = readImportDate(record, position, *dateOrder, currentYear);
      position = date.next;
      if (date.dayNumber <= 0) return std::nullopt;
      result.date = date.dayNumber;
    } else if (!readSharedItem(record, position, letter, result.values)) {
      return std::nullopt;
    }
  }
  if (!completePrices(result.values)) return std::nullopt;
  return result;
}

std::optional<std::string_view> checkHistoryOrder(std::string_view order) {
  const auto dateLetters = std::count_if(order.begin(), order.end(), [](char c) { return dateOrderOf(c).has_value(); });
  if (dateLetters > 1) return kBadItemText;
  if (dateLetters == 0) return kNeedsDateText;
  if (!namesPrices(order)) return kNeedsDateText;
  if (contains(order, 'U') && contains(order, 'V')) return kBadItemText;
  return std::nullopt;
}

}  // namespace qk::update
