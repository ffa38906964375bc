#include "update/history_record.h"

#include <algorithm>

#include "common/calendar.h"
#include "update/import_record.h"

namespace qk::update {

namespace {

// A run of at most 8 digits as a whole number.
int valueOf(std::string_view digits) { return static_cast<int>(digitRunValue(digits)); }

// A year as written: four digits as they stand, two digits in the window 1960-2059.
int calendarYear(std::string_view digits) {
  const int value = valueOf(digits);
  if (digits.size() == 4) return value;
  return value >= 60 ? 1900 + value : 2000 + value;
}

struct DateFields {
  std::string_view day, month, year;
};

// The fields of a packed date: DDMMYY(YY), MMDDYY(YY) or YY(YY)MMDD.
DateFields packedFields(std::string_view digits, DateOrder order) {
  const std::size_t yearLength = digits.size() - 4;
  switch (order) {
    case DateOrder::kDayFirst: return {digits.substr(0, 2), digits.substr(2, 2), digits.substr(4)};
    case DateOrder::kMonthFirst: return {digits.substr(2, 2), digits.substr(0, 2), digits.substr(4)};
    case DateOrder::kYearFirst: return {digits.substr(yearLength + 2, 2), digits.substr(yearLength, 2), digits.substr(0, yearLength)};
  }
  return {};
}

bool isSeparatedFirstRun(std::size_t length, DateOrder order) {
  return order == DateOrder::kYearFirst ? length == 2 || length == 4 : length == 1 || length == 2;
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
  std::size_t p = position;
  while (p < record.size() && !isImportDigit(record[p])) ++p;
  const std::size_t first = p;
  const std::size_t firstEnd = digitRunEnd(record, first);
  if (first >= record.size() || firstEnd >= record.size()) return {0, firstEnd};
  const std::size_t length = firstEnd - first;

  DateFields fields;
  std::size_t end = firstEnd;
  if (length == 6 || length == 8) {
    fields = packedFields(record.substr(first, length), order);
  } else if (isSeparatedFirstRun(length, order)) {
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
    const bool thirdFits = order == DateOrder::kYearFirst ? thirdLength == 1 || thirdLength == 2
                                                          : thirdLength == 2 || thirdLength == 4;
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

  // A closing quote is passed, and a comma after it or directly after the date (the CSV files
  // of today's data providers write 2026-01-13,45.10,...).
  if (end < record.size() && record[end] != ' ') {
    if (record[end] == '"') ++end;
    else if (record[end] != ',') return {0, end};
    if (end < record.size() && record[end] == ',') ++end;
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
