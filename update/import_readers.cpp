#include "update/import_readers.h"

#include <cmath>

namespace qk::update {

bool isImportDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t digitRunEnd(std::string_view record, std::size_t position) {
  while (position < record.size() && isImportDigit(record[position])) ++position;
  return position;
}

double digitRunValue(std::string_view digits) {
  double value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

namespace {

ReadNumber failed(std::size_t next) { return ReadNumber{-1, next}; }

ReadNumber result(double value, std::size_t next) { return ReadNumber{static_cast<float>(value), next}; }

// A decimal part from the point at `point`: at least one digit must follow it.
ReadNumber decimals(std::string_view record, double whole, std::size_t point) {
  const std::size_t first = point + 1;
  const std::size_t end = digitRunEnd(record, first);
  if (end == first) return failed(end);
  double scale = 1;
  for (std::size_t i = first; i < end; ++i) scale *= 10;
  return result(whole + digitRunValue(record.substr(first, end - first)) / scale, end);
}

// A fraction whose numerator runs from `numerator` to the "/" at `slash`.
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

}  // namespace

ReadNumber readImportNumber(std::string_view record, std::size_t position) {
  std::size_t p = position;
  while (p < record.size() && !isImportDigit(record[p]) && record[p] != '.') ++p;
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

std::size_t skipImportItem(std::string_view record, std::size_t position) {
  std::size_t p = position;
  if (p >= record.size()) return p;
  while (p < record.size() && record[p] == ' ') ++p;
  if (p >= record.size()) return p;
  if (record[p] == '"') {
    ++p;
    while (p < record.size() && record[p] != '"') ++p;
    if (p < record.size()) ++p;  // the closing quote
    if (p < record.size() && record[p] == ',') ++p;
    return p;
  }
  while (p < record.size() && record[p] != ' ') ++p;
  if (p < record.size()) ++p;  // the blank that ends it
  return p;
}

bool isImportPrice(float value) { return value >= 0.001F && value <= 4999.999F; }

bool readSharedItem(std::string_view record, std::size_t& position, char letter, ItemValues& values) {
  if (letter == 'R') {
    position = skipImportItem(record, position);
    return true;
  }
  const auto isVolume = [](double hundreds) { return hundreds <= kMostImportVolume; };
  const ReadNumber number = readImportNumber(record, position);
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

bool completePrices(ItemValues& values) {
  if (values.close > 0 && values.low > 0) {
    return values.high >= values.low && values.close >= values.low && values.close <= values.high;
  }
  if (values.close > 0) {
    if (values.high != 0) return false;
    values.high = values.low = values.close;
    return true;
  }
  if (values.high > 0 && values.low > 0 && values.high >= values.low) {
    values.close = values.low;
    return true;
  }
  return false;
}

}  // namespace qk::update
