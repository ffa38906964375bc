// Straightforward readers of import records, kept as the measure of the suite's own: every digit
// accumulated in double, the scale built by repeated multiplication, every run read to its end
// one character at a time. The suite's readers, which take shortcuts for speed, must give the
// very values and positions of these on any record (the reader tests and the import fuzz target
// compare them).
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/data/calendar.h"
#include "update/history_record.h"
#include "update/import_readers.h"
#include "update/import_record.h"

namespace qk::update::reference {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Returns the position just after the digits, or `position` itself when there is no digit. The
// result can equal the record's size, so callers compare it with the size before they index.
inline std::size_t digitRunEnd(std::string_view record, std::size_t position) {
  while (position < record.size() && isDigit(record[position])) ++position;
  return position;
}

// An empty run gives 0. A long run loses precision in the double but cannot overflow as an integer
// would.
inline double digitRunValue(std::string_view digits) {
  double value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// No sign is ever read, so -1 cannot be a real value. `next` still says where reading stopped.
inline ReadNumber failed(std::size_t next) { return ReadNumber{-1, next}; }

inline ReadNumber result(double value, std::size_t next) { return ReadNumber{value, next}; }

// At least one digit must follow the point: "12." fails. For "12.50" the digits give 50 and the
// scale 100, so the result is 12 + 50 / 100 = 12.5.
inline ReadNumber decimals(std::string_view record, double whole, std::size_t point) {
  const std::size_t first = point + 1;
  const std::size_t end = digitRunEnd(record, first);
  if (end == first) return failed(end);
  double scale = 1;
  for (std::size_t i = first; i < end; ++i) scale *= 10;
  return result(whole + digitRunValue(record.substr(first, end - first)) / scale, end);
}

// Accepts only a proper fraction with one or two digits on either side of the slash. "10 3/8"
// comes here with whole 10 and gives 10.375; 0/8 and 8/8 both fail.
inline ReadNumber fraction(std::string_view record, double whole, std::size_t numerator, std::size_t slash) {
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

// Everything before the first digit or point is skipped, a minus sign included, so "-5" reads as
// 5. The character after the first digits then decides what they were.
inline ReadNumber readNumber(std::string_view record, std::size_t position) {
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
    // The digits just read are the numerator here, not a whole number, hence the 0: "3/8" is
    // 0.375.
    case '/': return fraction(record, 0, first, end);
    case ' ': {
      const std::size_t second = end + 1;
      const std::size_t secondEnd = digitRunEnd(record, second);
      // Digits after the blank belong to this number only if a slash follows them. In "10 25 "
      // they are the next item, so 10 is returned and 25 is left to be read.
      if (secondEnd > second && secondEnd < record.size() && record[secondEnd] == '/') {
        return fraction(record, whole, second, secondEnd);
      }
      // This blank is consumed, whereas the default case leaves its character unread.
      return result(whole, second);
    }
    default: return result(whole, end);
  }
}

// False refuses the whole record. By then `position` has moved and a value may already be stored,
// so the callers drop their result.
inline bool readItem(std::string_view record, std::size_t& position, char letter, ItemValues& values) {
  if (letter == 'R') {
    position = skipImportItem(record, position);
    return true;
  }
  // The checks on the number as read, in double precision; the values stored as singles.
  const auto isPrice = [](double price) { return price >= 0.001 && price <= 4999.999; };
  const auto isVolume = [](double hundreds) { return hundreds >= 0 && hundreds <= 9994999; };
  const ReadNumber number = readNumber(record, position);
  // A failed number needs no test of its own: its -1 fails the check of every letter below.
  position = number.next;
  const double value = number.value;
  switch (letter) {
    case 'A': values.high = static_cast<float>(value); return isPrice(value);
    case 'B': values.low = static_cast<float>(value); return isPrice(value);
    case 'C': values.close = static_cast<float>(value); return isPrice(value);
    // Checked but not stored.
    case 'S': return value >= 0;
    case 'U': {
      if (value < 0) return false;
      // Rounded to the nearest hundred, halves upwards: 1250 gives 13, 1249 gives 12.
      const double hundreds = std::floor(value / 100 + 0.5);
      values.volume = static_cast<float>(hundreds);
      return isVolume(hundreds);
    }
    case 'V':
      values.volume = static_cast<float>(value);
      // Taken as hundreds already, so a fraction is refused and not rounded.
      return isVolume(value) && value == std::floor(value);
    default: return false;
  }
}

// The date readers pass four digits at most, so the conversion fits an int.
inline int valueOf(std::string_view digits) { return static_cast<int>(digitRunValue(digits)); }

// Two digits fall between 1960 and 2059: "89" is 1989, "59" is 2059. Years before 1980 are refused
// later, in dayNumberOfFields.
inline int calendarYear(std::string_view digits) {
  const int value = valueOf(digits);
  if (digits.size() == 4) return value;
  return value >= 60 ? 1900 + value : 2000 + value;
}

// Views into the record, valid only as long as its characters are.
struct DateFields {
  std::string_view day, month, year;
};

// Needs six or eight digits: day and month take two each and the year the rest. Year first,
// "19890106" has a yearLength of 4, so the month is "01" and the day "06".
inline DateFields packedFields(std::string_view digits, DateOrder order) {
  const std::size_t yearLength = digits.size() - 4;
  switch (order) {
    case DateOrder::kDayFirst: return {digits.substr(0, 2), digits.substr(2, 2), digits.substr(4)};
    case DateOrder::kMonthFirst: return {digits.substr(2, 2), digits.substr(0, 2), digits.substr(4)};
    case DateOrder::kYearFirst:
      return {digits.substr(yearLength + 2, 2), digits.substr(yearLength, 2), digits.substr(0, yearLength)};
  }
  return {};
}

// Returns 0 for anything that is not a date in the accepted years. The month is tested before
// monthLength is called with it.
inline float dayNumberOfFields(const DateFields& fields, int currentYear) {
  const int year = calendarYear(fields.year);
  const int month = valueOf(fields.month);
  const int day = valueOf(fields.day);
  if (year < 1980 || year > currentYear) return 0;
  const int offset = year - 1920;
  if (month < 1 || month > 12 || day < 1 || day > monthLength(offset, month)) return 0;
  return dayNumberOf(offset, month, day);
}

inline ReadDate readDate(std::string_view record, std::size_t position, DateOrder order, int currentYear) {
  std::size_t p = position;
  while (p < record.size() && !isDigit(record[p])) ++p;
  const std::size_t first = p;
  const std::size_t firstEnd = digitRunEnd(record, first);
  // A first run that reaches the end of the record is refused, even six good digits.
  if (first >= record.size() || firstEnd >= record.size()) return {0, firstEnd};
  const std::size_t length = firstEnd - first;
  DateFields fields;
  std::size_t end = firstEnd;
  // A leading year has two or four digits, a leading day or month one or two.
  const bool yearFirst = order == DateOrder::kYearFirst;
  if (length == 6 || length == 8) {
    fields = packedFields(record.substr(first, length), order);
  } else if (yearFirst ? length == 2 || length == 4 : length == 1 || length == 2) {
    const char separator = record[firstEnd];
    if (separator != '/' && separator != '-') return {0, firstEnd};
    const std::size_t second = firstEnd + 1;
    const std::size_t secondEnd = digitRunEnd(record, second);
    const std::size_t secondLength = secondEnd - second;
    // Both separators must be the same: "01/06-89" is refused.
    if (secondLength < 1 || secondLength > 2 || secondEnd >= record.size() || record[secondEnd] != separator) {
      return {0, secondEnd};
    }
    const std::size_t third = secondEnd + 1;
    end = digitRunEnd(record, third);
    const std::size_t thirdLength = end - third;
    // The last part is the day when the year came first, otherwise the year.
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
  // A date may end at a blank, which stays unread, at the end of the record, at a comma, or at a
  // quote with or without a comma. Quote and comma are consumed; any other character refuses the
  // date.
  if (end < record.size() && record[end] != ' ') {
    if (record[end] == '"') ++end;
    else if (record[end] != ',') return {0, end};
    if (end < record.size() && record[end] == ',') ++end;
  }
  return {dayNumberOfFields(fields, currentYear), end};
}

// The ticker built character by character, then padded.
inline std::optional<std::string> readTicker(std::string_view record, std::size_t& position) {
  // Starts at the front of the record whatever `position` holds; that is set only on success. The
  // cast keeps bytes above 127 from counting as negative and so as blanks.
  std::size_t p = 0;
  while (p < record.size() && static_cast<unsigned char>(record[p]) <= ' ') ++p;
  if (p >= record.size()) return std::nullopt;
  if (record[p] == '"') ++p;
  std::string ticker;
  for (; p < record.size(); ++p) {
    const char c = record[p];
    if (c >= 'a' && c <= 'z') ticker += static_cast<char>(c - 'a' + 'A');
    else if ((c >= 'A' && c <= 'Z') || c == '-' || c == '+') ticker += c;
    else break;
  }
  // The character that ended the ticker must itself be followed by another, so a record with
  // nothing but a ticker is refused.
  if (ticker.empty() || ticker.size() > 6 || p + 1 >= record.size()) return std::nullopt;
  if (record[p] == '"') ++p;
  while (p < record.size() && record[p] == ',') ++p;
  position = p;
  ticker.resize(6, ' ');
  return ticker;
}

inline std::optional<ImportedPrices> readPriceRecord(std::string_view record, std::string_view order) {
  // An item that crosses this limit is read as if the record ended there.
  record = record.substr(0, kExaminedRecordLength);
  std::size_t position = 0;
  const std::optional<std::string> ticker = readTicker(record, position);
  if (!ticker) return std::nullopt;
  ImportedPrices result;
  // Copies no more than the field holds and adds no terminator.
  ticker->copy(result.ticker.data(), result.ticker.size());
  for (char letter : order) {
    if (letter == ' ') break;
    if (letter == 'P') {
      const ReadNumber number = readNumber(record, position);
      position = number.next;
      result.previous = static_cast<float>(number.value);
      // The same limits as isPrice in readItem; a failed number's -1 is refused here too.
      if (!(number.value >= 0.001 && number.value <= 4999.999)) return std::nullopt;
    } else if (!readItem(record, position, letter, result.values)) {
      return std::nullopt;
    }
  }
  if (!completePrices(result.values)) return std::nullopt;
  return result;
}

// Unlike readPriceRecord it expects no ticker and reads from the first character. D, M and Y each
// stand for a whole date and differ in the order of its parts.
inline std::optional<HistoryRecord> readRecord(std::string_view record, std::string_view order, int currentYear) {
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

}  // namespace qk::update::reference
