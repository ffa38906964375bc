#include "update/import_readers.h"

#include <cmath>
#include <cstdint>
#include <iterator>

namespace qk::update {

DigitRun continueDigitRun(std::string_view record, std::size_t position, std::int64_t exact) {
  double value = static_cast<double>(exact);
  std::size_t end = position + kExactDigits;
  for (; end < record.size() && isImportDigit(record[end]); ++end) value = value * 10 + (record[end] - '0');
  return DigitRun{end - position, value};
}

namespace {

ReadNumber failed(std::size_t next) { return ReadNumber{-1, next}; }

ReadNumber result(double value, std::size_t next) { return ReadNumber{static_cast<float>(value), next}; }

// 10 to the power `n` as repeated multiplication by 10 gives it: exact up to 10^22.
double powerOfTen(std::size_t n) {
  static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr std::size_t kLast = std::size(kExact) - 1;
  if (n <= kLast) return kExact[n];
  double scale = kExact[kLast];
  for (std::size_t i = kLast; i < n; ++i) scale *= 10;
  return scale;
}

// A decimal part from the point at `point`: at least one digit must follow it.
[[gnu::always_inline]] inline ReadNumber decimals(std::string_view record, double whole, std::size_t point) {
  const std::size_t first = point + 1;
  const DigitRun digits = readDigitRun(record, first);
  const std::size_t end = first + digits.length;
  if (digits.length == 0) return failed(first);
  // Some 309 digits overflow a double, and so does their scale: no value can be given then. A
  // record cut to its examined length never gets there.
  if (digits.length > kExactDigits && std::isinf(digits.value)) return failed(end);
  return result(whole + digits.value / powerOfTen(digits.length), end);
}

// A fraction whose numerator of `top` runs from `numerator` to the "/" at `slash`.
ReadNumber fraction(std::string_view record, double whole, std::size_t numerator, double top, std::size_t slash) {
  if (slash - numerator > 2 || slash + 1 >= record.size()) return failed(slash);
  const std::size_t denominator = slash + 1;
  const DigitRun bottom = readDigitRun(record, denominator);
  const std::size_t end = denominator + bottom.length;
  if (bottom.length < 1 || bottom.length > 2) return failed(end);
  if (top <= 0 || bottom.value <= 0 || top >= bottom.value) return failed(end);
  return result(whole + top / bottom.value, end);
}

// readImportNumber, taken into the item reader too, which reads a number for every item.
[[gnu::always_inline]] inline ReadNumber numberAt(std::string_view record, std::size_t position) {
  const std::size_t size = record.size();
  std::size_t p = position;
  while (p < size && !isImportDigit(record[p]) && record[p] != '.') ++p;
  if (p >= size) return failed(p);
  if (record[p] == '.') return decimals(record, 0, p);

  const std::size_t first = p;
  const DigitRun whole = readDigitRun(record, first);
  const std::size_t end = first + whole.length;
  if (end >= size) return result(whole.value, end);
  switch (record[end]) {
    case '.': return decimals(record, whole.value, end);
    case '/': return fraction(record, 0, first, whole.value, end);
    case ' ': {
      const std::size_t second = end + 1;
      const DigitRun top = readDigitRun(record, second);
      const std::size_t secondEnd = second + top.length;
      if (top.length > 0 && secondEnd < size && record[secondEnd] == '/') {
        return fraction(record, whole.value, second, top.value, secondEnd);
      }
      return result(whole.value, second);
    }
    default: return result(whole.value, end);
  }
}

}  // namespace

ReadNumber readImportNumber(std::string_view record, std::size_t position) { return numberAt(record, position); }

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

bool readSharedItem(std::string_view record, std::size_t& position, char letter, ItemValues& values) {
  if (letter == 'R') {
    position = skipImportItem(record, position);
    return true;
  }
  const auto isVolume = [](double hundreds) { return hundreds <= kMostImportVolume; };
  const ReadNumber number = numberAt(record, position);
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
      // Within the range a float is whole exactly when it survives the trip through an integer.
      return value >= 0 && isVolume(value) && value == static_cast<float>(static_cast<std::int32_t>(value));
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
