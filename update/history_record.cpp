#include "update/history_record.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "common/data/calendar.h"
#include "update/import_record.h"
#include "update/item_reader.h"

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

// The days of each month (1-12) and the days of the year before its first, in a year that is
// not a leap year and in one that is, taken from the civil calendar's 2001 and 2000 when the
// program is built: the suite has a leap year in every fourth year, and those two follow it. A
// record's date is looked up in them rather than checked and counted with the calendar types
// at run time, which made the records of the history import 14% slower to take apart.
struct MonthTables {
  int days[2][13] = {};
  int daysBefore[2][13] = {};
};

constexpr MonthTables kMonths = [] {
  using namespace std::chrono;
  MonthTables tables;
  for (const int leapYear : {0, 1}) {
    const year civil{leapYear == 1 ? 2000 : 2001};
    for (unsigned m = 1; m <= 12; ++m) {
      tables.days[leapYear][m] = static_cast<int>(unsigned{(civil / month{m} / last).day()});
      tables.daysBefore[leapYear][m] = static_cast<int>((sys_days{civil / month{m} / 1} - sys_days{civil / January / 1}).count());
    }
  }
  return tables;
}();

[[gnu::always_inline]] inline float dayNumberOfFields(const DateFields& fields, int currentYear) {
  if (fields.year < 1980 || fields.year > currentYear) return 0;
  const int offset = fields.year - 1920;
  const int month = fields.month;
  const int day = fields.day;
  if (month < 1 || month > 12 || day < 1) return 0;
  const int leapYear = offset % 4 == 0 ? 1 : 0;  // the offset is 60 or more here
  if (day > kMonths.days[leapYear][month]) return 0;
  return static_cast<float>(offset * 1000 + kMonths.daysBefore[leapYear][month] + day);  // as dayNumberOf
}

DateOrder dateOrderOf(Item item) {
  switch (item) {
    case Item::kDayFirst: return DateOrder::kDayFirst;
    case Item::kMonthFirst: return DateOrder::kMonthFirst;
    default: return DateOrder::kYearFirst;
  }
}

bool isDate(Item item) { return item == Item::kDayFirst || item == Item::kMonthFirst || item == Item::kYearFirst; }

bool contains(std::string_view text, char letter) { return text.find(letter) != std::string_view::npos; }

// A date of the shapes nearly every file writes, at `first`: two-digit fields and a two- or
// four-digit year between two equal separators (12/18/2026, 18-12-26, 2026-12-18), the year
// last for D and M and first for Y. Its fields and where it ends; nothing for any other shape
// (also a field of another length, or a year of another length), which the run-by-run reading
// then takes.
struct CommonDate {
  DateFields fields;
  const char* end = nullptr;
};

[[gnu::always_inline]] inline std::optional<CommonDate> commonDate(const char* first, const char* end,
                                                                   DateOrder order) {
  const auto digit = [](char c) { return isImportDigit(c); };
  const auto two = [](const char* q) { return (q[0] - '0') * 10 + (q[1] - '0'); };
  // The digits of the run from `q` on, when there are two or four of them.
  const auto yearLength = [&](const char* q) -> std::size_t {
    const std::ptrdiff_t left = end - q;
    if (left < 2 || !digit(q[0]) || !digit(q[1])) return 0;
    if (left == 2 || !digit(q[2])) return 2;
    if (left < 4 || !digit(q[3])) return 0;
    return left == 4 || !digit(q[4]) ? 4 : 0;
  };
  const auto isSeparator = [](char c) { return c == '/' || c == '-'; };
  if (order == DateOrder::kYearFirst) {
    const std::size_t length = yearLength(first);
    const char* const month = first + length + 1;
    if (length == 0 || end - month < 5 || !isSeparator(month[-1]) || month[2] != month[-1]) return std::nullopt;
    if (!digit(month[0]) || !digit(month[1]) || !digit(month[3]) || !digit(month[4])) return std::nullopt;
    if (end - month > 5 && digit(month[5])) return std::nullopt;
    const int year = length == 4 ? two(first) * 100 + two(first + 2) : calendarYear(two(first), 2);
    return CommonDate{{two(month + 3), two(month), year}, month + 5};
  }
  if (end - first < 8 || !isSeparator(first[2]) || first[5] != first[2]) return std::nullopt;
  if (!digit(first[0]) || !digit(first[1]) || !digit(first[3]) || !digit(first[4])) return std::nullopt;
  const std::size_t length = yearLength(first + 6);
  if (length == 0) return std::nullopt;
  const int year = length == 4 ? two(first + 6) * 100 + two(first + 8) : calendarYear(two(first + 6), 2);
  const int a = two(first);
  const int b = two(first + 3);
  return CommonDate{order == DateOrder::kDayFirst ? DateFields{a, b, year} : DateFields{b, a, year}, first + 6 + length};
}

// The fields of a date in any shape from `first`, and `p` moved past them: nothing when the text
// there is no date, `p` then at the place the reading stopped.
[[gnu::always_inline]] inline std::optional<DateFields> dateFields(const char*& p, const char* end, DateOrder order) {
  const char* const first = p;
  if (const std::optional<CommonDate> common = commonDate(first, end, order)) {
    p = common->end;
    return common->fields;
  }
  // The fields' values are taken as they are read; a run too long for a field wraps unused.
  const auto a = static_cast<int>(takeDigits(p, end));
  if (first == end || p == end) return std::nullopt;
  const auto length = static_cast<std::size_t>(p - first);
  if (length == 6 || length == 8) return packedFields(first, length, order);
  if (!isSeparatedFirstRun(length, order)) return std::nullopt;
  const char separator = *p;
  if (separator != '/' && separator != '-') return std::nullopt;
  const char* const second = ++p;
  const auto b = static_cast<int>(takeDigits(p, end));
  const auto secondLength = static_cast<std::size_t>(p - second);
  if (secondLength < 1 || secondLength > 2 || p == end || *p != separator) return std::nullopt;
  const char* const third = ++p;
  const auto c = static_cast<int>(takeDigits(p, end));
  const auto thirdLength = static_cast<std::size_t>(p - third);
  const bool thirdFits = order == DateOrder::kYearFirst ? thirdLength == 1 || thirdLength == 2
                                                        : thirdLength == 2 || thirdLength == 4;
  if (!thirdFits) return std::nullopt;
  switch (order) {
    case DateOrder::kDayFirst: return DateFields{a, b, calendarYear(c, thirdLength)};
    case DateOrder::kMonthFirst: return DateFields{b, a, calendarYear(c, thirdLength)};
    case DateOrder::kYearFirst: return DateFields{c, b, calendarYear(a, length)};
  }
  return std::nullopt;
}

// readImportDate, for the record reader to take in.
[[gnu::always_inline]] inline ReadDate dateAt(std::string_view record, std::size_t position, DateOrder order,
                                              int currentYear) {
  const char* const begin = record.data();
  const char* const end = begin + record.size();
  const auto at = [begin](const char* p) { return static_cast<std::size_t>(p - begin); };
  const char* p = begin + position;
  while (p != end && !isImportDigit(*p)) ++p;
  const std::optional<DateFields> fields = dateFields(p, end, order);
  if (!fields) return {0, at(p)};
  // A closing quote is passed, and a comma after it or directly after the date (the CSV files
  // of today's data providers write 2026-01-13,45.10,...).
  if (p != end && *p != ' ') {
    if (*p == '"') ++p;
    else if (*p != ',') return {0, at(p)};
    if (p != end && *p == ',') ++p;
  }
  return {dayNumberOfFields(*fields, currentYear), at(p)};
}

}  // namespace

ReadDate readImportDate(std::string_view record, std::size_t position, DateOrder order, int currentYear) {
  return dateAt(record, position, order, currentYear);
}

std::optional<HistoryRecord> readHistoryRecord(std::string_view record, const HistoryItems& items, int currentYear) {
  record = record.substr(0, kExaminedRecordLength);
  HistoryRecord result;
  std::size_t position = 0;
  for (const Item item : items.items) {
    switch (item) {
      case Item::kDayFirst:
      case Item::kMonthFirst:
      case Item::kYearFirst: {
        const ReadDate date = dateAt(record, position, dateOrderOf(item), currentYear);
        position = date.next;
        if (date.dayNumber <= 0) return std::nullopt;
        result.date = date.dayNumber;
        break;
      }
      default:
        if (!readSharedItem(record, position, item, result.values)) return std::nullopt;
    }
  }
  if (!completePrices(result.values)) return std::nullopt;
  return result;
}

std::optional<HistoryRecord> readHistoryRecord(std::string_view record, std::string_view order, int currentYear) {
  return readHistoryRecord(record, historyItemsOf(order), currentYear);
}

std::optional<std::string_view> checkHistoryOrder(std::string_view order) {
  const auto dateLetters = std::count_if(order.begin(), order.end(), [](char c) { return isDate(itemOf(c)); });
  if (dateLetters > 1) return kBadItemText;
  if (dateLetters == 0) return kNeedsDateText;
  if (!namesPrices(order)) return kNeedsDateText;
  if (contains(order, 'U') && contains(order, 'V')) return kBadItemText;
  return std::nullopt;
}

}  // namespace qk::update
